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

}  // namespace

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
      WordWalk fieldWords(f.text);
      std::string_view fw;
      while (fieldWords.Next(fw)) {
        for (int k = 0; k < trace.count_; ++k) {
          TLxNameTraceWord& t = trace.words_[static_cast<std::size_t>(k)];
          if (t.Record != 0 || t.Word.view() != fw) continue;
          t.Field = f.name;
          t.Record = r + 1;
          t.Rule = extended ? f.extendedRule : f.strictRule;
          if (phrase) t.Phrase = f.text;
          if (extended && f.name == std::string_view("suffix") && !IsSuffix(fw) &&
              IsGenerationNumeral(fw))
            t.Rule = "generations in Roman numerals";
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
