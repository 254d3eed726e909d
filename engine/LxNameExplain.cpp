#include <string_view>

#include "LxConst.h"
#include "LxName.h"
#include "LxNameText.h"
#include "LxUtils.h"

// Explain mode: after a parse, each word of the cleaned line is looked up
// again and found in the records, so the parse itself carries no bookkeeping
// for it and costs the same with explain mode off.

namespace lx {

using namespace name_text;

namespace {

bool IsWordBreak(char c) {
  return static_cast<unsigned char>(c) <= 32 || c == ',' || c == ';';
}

// The words of text, one at a time, as the name tokenizer splits them.
class WordWalk {
 public:
  explicit WordWalk(std::string_view text) : text_(text) {}
  bool Next(std::string_view& word) {
    while (p_ < text_.size() && IsWordBreak(text_[p_])) ++p_;
    if (p_ >= text_.size()) return false;
    const std::size_t start = p_;
    while (p_ < text_.size() && !IsWordBreak(text_[p_])) ++p_;
    word = text_.substr(start, p_ - start);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t p_ = 0;
};

// w without the opening mark before it and the closing mark after it.
std::string_view WithoutMarks(std::string_view w) {
  if (!w.empty() && ClosingMark(w.front()) != 0) w.remove_prefix(1);
  if (!w.empty() && (w.back() == ')' || w.back() == ']' || w.back() == '"' || w.back() == '\''))
    w.remove_suffix(1);
  return w;
}

}  // namespace

bool TLxNameParser::TwoWordsWithoutParticle(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos || text.find(' ', blank + 1) != std::string_view::npos)
    return false;
  const std::string_view a = text.substr(0, blank);
  const std::string_view b = text.substr(blank + 1);
  return !IsLn2(a) && !IsLn2(b) && !IsLastNameJoin(a);
}

void TLxNameParser::FillTrace() {
  TLxNameTrace& trace = *Trace;
  trace.count_ = 0;
  WordWalk words(GetCleanInput());
  std::string_view w;
  while (trace.count_ < static_cast<int>(trace.words_.size()) && words.Next(w)) {
    TLxNameTraceWord& t = trace.words_[static_cast<std::size_t>(trace.count_++)];
    t = TLxNameTraceWord{};
    t.Word = w;
    const TLxNameIndex::Entry* e = Find(w);
    if (e == nullptr || e->contexts == 0) continue;
    t.Key = WordIndex->KeyOf(*e);
    static constexpr std::pair<std::uint8_t, std::int16_t> kContexts[] = {
        {kFirm, ctxFirms},
        {kCareOf, ctxCareOf},
        {kGiven, ctxGenders},
        {kJob, ctxProfTitles},
        {kLn2, ctxCompoundLast},
        {kTitle, ctxPrefix},
        {kSuffix | kFamily, ctxSuffix}};
    for (const auto& [bits, id] : kContexts)
      if ((e->contexts & bits) != 0) t.Contexts[static_cast<std::size_t>(t.ContextCount++)] = id;
  }

  // Each field's words are matched to the first unplaced trace word equal to
  // them, records and fields in the order the parse fills them.
  const bool extended = Extended();
  for (int r = 0; r < name_count_; ++r) {
    const TLxNameRec& rec = names_[static_cast<std::size_t>(r)];
    const bool firm = rec.NameResult == nrFirm;
    struct Field {
      const char* name;
      std::string_view text;
      const char* strictRule;
      const char* extendedRule;
    };
    const Field fields[] = {
        {"care_of", rec.CareOf, "care-of words", "care-of words"},
        {"prefix", rec.Prefix, "title", "titles and phrases"},
        {"first", rec.First, "first name", "first name"},
        {"middle", rec.Middle, "middle name", "every middle word"},
        {firm ? "firm" : "last", rec.Last, firm ? "firm words" : "last name",
         firm ? "firm words" : "whole last name"},
        {"suffix", rec.Suffix, "suffix", "end parts"},
        {"prof_title", rec.ProfTitle, "professional title", "end parts"},
        {"nickname", rec.Nickname, "", "nickname"},
    };
    for (const Field& f : fields) {
      // A phrase key the whole field was read as (HIS EXCELLENCY, PH D).
      const TLxNameIndex::Entry* whole =
          f.text.find(' ') != std::string_view::npos ? WordIndex->Find(f.text) : nullptr;
      const bool phrase = whole != nullptr && whole->contexts != 0;
      const std::string_view field = f.name;
      // Two surnames: in natural order, a last name of two words with no
      // particle or join.
      const bool twoSurnames = extended && OrderInUse == 0 && field == "last" && !phrase &&
                               TwoWordsWithoutParticle(f.text);
      bool afterOf = false;  // a word after OF in a title (DUKE OF YORK)
      WordWalk fieldWords(f.text);
      std::string_view fw;
      while (fieldWords.Next(fw)) {
        if (field == "prefix" && fw == "OF") afterOf = !phrase;
        for (int k = 0; k < trace.count_; ++k) {
          TLxNameTraceWord& t = trace.words_[static_cast<std::size_t>(k)];
          // A bracketed designation at the end lost its marks: (RET) is RET.
          const bool bracketed = extended && t.Word.view() != fw &&
                                 t.Word.view().size() > fw.size() &&
                                 WithoutMarks(t.Word.view()) == fw;
          if (t.Record != 0 || (t.Word.view() != fw && !bracketed)) continue;
          t.Field = f.name;
          t.Record = r + 1;
          t.Rule = extended ? f.extendedRule : f.strictRule;
          if (phrase) t.Phrase = f.text;
          if (extended && field == "suffix" && !IsSuffix(fw) && IsGenerationNumeral(fw))
            t.Rule = "generations in Roman numerals";
          if (bracketed) t.Rule = "bracketed designations at the end";
          if (extended && field == "prefix" && !phrase) {
            if (fw.find('-') != std::string_view::npos && !IsTitle(fw))
              t.Rule = "titles with a hyphen";
            if (afterOf) t.Rule = "a title's place after OF";
          }
          if (twoSurnames) t.Rule = "two surnames";
          break;
        }
      }
    }
    // J.R. read as two initials: the word JR opens the first and the
    // middle name.
    if (!extended || rec.First.size() != 1) continue;
    for (int k = 0; k < trace.count_; ++k) {
      TLxNameTraceWord& t = trace.words_[static_cast<std::size_t>(k)];
      const std::string_view v = t.Word.view();
      if (t.Record == 0 && v.size() > 1 && v.front() == rec.First.view().front() &&
          rec.Middle.view().starts_with(v.substr(1, 1))) {
        t.Field = "first";
        t.Record = r + 1;
        t.Rule = "run-together initials";
        break;
      }
    }
  }
  for (int k = 0; k < trace.count_; ++k) {
    TLxNameTraceWord& t = trace.words_[static_cast<std::size_t>(k)];
    if (t.Record == 0) t.Rule = "not placed";
  }
}

}  // namespace lx
