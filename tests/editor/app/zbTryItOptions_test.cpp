// Every option of the front-end layer's table through the test bench's
// controls: each value a control offers reaches the bench's parsers exactly as
// lx's parser set receives it, and a value the table refuses is refused by the
// bench with lx's words, leaving the parsers as they were.
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <utility>

#include "Kinds.h"
#include "ParserSet.h"
#include "TryItFixture.h"
#include "zbSalute.h"

using namespace tryit;

namespace {

// How the bench offers an option: a check box (checked: "true"; inverted:
// checked means "false"), a box of captions in the table's choice order (the
// name type box, or a choice group of the salutation dialog), or a text box of
// the dialog.
enum class Shown { Check, Inverted, Captions, Text };

struct Control {
  const char* option;
  Shown shown;
  const char* widget;
  const char* benchDefault;  // the value the control starts with
  QStringList captions = {};
};

const QStringList kSalutationTypes = {"stPrefixLast", "stFirst", "stFullname", "stText"};

const Control kControls[] = {
    {"strict", Shown::Inverted, "cbExtended", "true"},
    {"order", Shown::Captions, "NameType", "natural", {"ntNatural", "ntReverse", "ntDetect"}},
    {"firms", Shown::Check, "cbFirms", "false"},
    {"compound_names", Shown::Check, "cbCompoundNames", "false"},
    {"compound_initials", Shown::Check, "cbInitials", "false"},
    {"no_gender_by_prefix", Shown::Inverted, "cbAltGen", "false"},
    {"salutation_primary", Shown::Captions, "gbPrime", "prefix-last", kSalutationTypes},
    {"salutation_secondary", Shown::Captions, "gbSec", "first", kSalutationTypes},
    {"salutation_error", Shown::Captions, "gbSalErr", "fullname", {"seFullname", "seText"}},
    {"salutation_prefix", Shown::Text, "ePref", "DEAR"},
    {"salutation_suffix", Shown::Text, "eSuf", ":"},
    {"salutation_text", Shown::Text, "eText", "FRIEND"},
    {"no_house_right_justify", Shown::Inverted, "cbRight", "false"},
    {"house_leading_zeros", Shown::Check, "cbZero", "false"},
    {"no_std_suffix", Shown::Inverted, "cbStdSuffix", "false"},
    {"no_std_street", Shown::Inverted, "cbStdStreet", "false"},
    {"no_house_suffix_to_unit", Shown::Inverted, "cbSuffixToUnit", "true"},
    {"unit_right_justify", Shown::Check, "cbRightUnit", "true"},
    {"unit_filter_special", Shown::Check, "cbUnitFilter", "true"},
    {"check_hyphen", Shown::Check, "cbHyphen", "false"},
    {"complex", Shown::Check, "cbComplexAddress", "false"},
    {"no_last_names", Shown::Inverted, "cbSur", "false"},
    {"states", Shown::Check, "cbHasState", "false"},
};

// Options the bench has no control for, with the value it parses with.
const std::pair<const char*, const char*> kFixed[] = {
    {"comma_reverse", "true"},  {"all_names", "false"}, {"long_match_code", "false"},
    {"walk_odd_even", "false"}, {"trim", "false"},
};

// The values a control is walked through: each of a flag's or choice's, and
// texts with a letter the code page spells only by transliteration.
QStringList Values(const lxfront::OptionSpec& spec) {
  switch (spec.type) {
    case lxfront::OptionType::Flag:
      return {"true", "false"};
    case lxfront::OptionType::Choice: {
      QStringList values;
      for (std::string_view c : spec.choices) values << QString::fromUtf8(c.data(), c.size());
      return values;
    }
    case lxfront::OptionType::Char:
      return {"", ",", "Ł"};
    case lxfront::OptionType::Text:
      break;
  }
  return {"", "HELLO", "ŁUKASZ"};
}

template <class T>
QString N(T value) {
  return QString::number(static_cast<int>(value));
}

QString S(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// What the options set on the parsers, and the result settings beside them.
QStringList Fingerprint(const lxfront::ParserSlots& s) {
  const lx::TLxNameParser& n = *s.name;
  const lx::TLxAddressParser& a = *s.address;
  return {"rules " + N(n.Rules) + N(a.Rules) + N(s.city->Rules) + N(s.canadian->Rules) +
              N(s.caser->Rules),
          "NameType " + N(n.NameType),
          "CheckFirms " + N(n.CheckFirms),
          "CheckCompoundNames " + N(n.CheckCompoundNames),
          "CompoundInitials " + N(n.CompoundInitials),
          "GenderByPrefix " + N(n.GenderByPrefix),
          "CommaReverse " + N(n.CommaReverse),
          "PrimarySalutation " + N(n.PrimarySalutation),
          "SecondarySalutation " + N(n.SecondarySalutation),
          "SalutationError " + N(n.SalutationError),
          "SalutationPrefix " + S(n.SalutationPrefix.view()),
          "SalutationSuffix " + N(static_cast<unsigned char>(n.SalutationSuffix)),
          "SalutationText " + S(n.SalutationText.view()),
          "HouseRightJustify " + N(a.HouseRightJustify),
          "HouseLeadingZeros " + N(a.HouseLeadingZeros),
          "StdStreetSuffix " + N(a.StdStreetSuffix),
          "StdStreetName " + N(a.StdStreetName),
          "HouseSuffixToUnit " + N(a.HouseSuffixToUnit),
          "UnitRightJustify " + N(a.UnitRightJustify),
          "UnitFilterSpecial " + N(a.UnitFilterSpecial),
          "CheckHyphen " + N(a.CheckHyphen),
          "ShortMatchCode " + N(a.ShortMatchCode),
          "ComplexAddress " + N(a.ComplexAddress),
          "LastNameOption " + N(s.caser->LastNameOption),
          "noSuffix " + N(s.noSuffix),
          "states " + N(s.states),
          "allNames " + N(s.allNames),
          "trim " + N(s.trim),
          "walkOddEven " + N(s.walkOddEven)};
}

// The parsers lx sets up from settings.
QStringList LxFingerprint(const lxfront::Settings& settings) {
  const lxfront::ParserSet set(LX_DEFAULT_DICTIONARY, settings);
  return Fingerprint(set.Slots());
}

// lx's settings for the bench's controls at their defaults.
lxfront::Settings BenchDefaults() {
  lxfront::Settings settings;
  for (const Control& c : kControls)
    if (std::string why = settings.Set(c.option, c.benchDefault); !why.empty())
      qFatal("%s", why.c_str());
  for (const auto& [option, value] : kFixed) settings.Set(option, value);
  return settings;
}

void Show(const TfrmTryIt& form, const TfrmSalute& salute, const Control& c, const QString& value) {
  switch (c.shown) {
    case Shown::Check:
    case Shown::Inverted:
      Get<QCheckBox>(form, c.widget)->setChecked((value == "true") == (c.shown == Shown::Check));
      return;
    case Shown::Captions: {
      const lxfront::OptionSpec& spec = *lxfront::FindOption(c.option);
      const auto at = std::find(spec.choices.begin(), spec.choices.end(), value.toStdString());
      const QString caption = c.captions.at(at - spec.choices.begin());
      if (QComboBox* box = form.findChild<QComboBox*>(c.widget)) {
        box->setEditText(caption);
        return;
      }
      for (QRadioButton* button : Get<QGroupBox>(salute, c.widget)->findChildren<QRadioButton*>())
        if (button->text() == caption) button->setChecked(true);
      return;
    }
    case Shown::Text:
      Get<QLineEdit>(salute, c.widget)->setText(value);
      return;
  }
}

// Each page reads its controls when it parses.
void ParseOnEveryPage(const TfrmTryIt& form) {
  for (const char* button : {"btnNameParse", "btnAddrParse", "btnCase"}) Click(form, button);
}

}  // namespace

class TryItOptionsTest : public QObject {
  Q_OBJECT

  IsolatedSettings settings;

  static void Load(TfrmTryIt& form) {
    SetText(form, "edDictName", LX_DEFAULT_DICTIONARY);
    QCOMPARE(Status(form), QString("Loaded: ") + LX_DEFAULT_DICTIONARY);
  }

 private slots:
  void init() { settings.Clear(); }

  // A new option in the table must be given a control or a fixed value here.
  void EveryOptionIsOfferedOrFixed() {
    for (const lxfront::OptionSpec& spec : lxfront::Options()) {
      const auto named = [&](const char* name) { return spec.name == name; };
      const bool offered = std::any_of(std::begin(kControls), std::end(kControls),
                                       [&](const Control& c) { return named(c.option); });
      const bool fixed = std::any_of(std::begin(kFixed), std::end(kFixed),
                                     [&](const auto& f) { return named(f.first); });
      QVERIFY2(offered != fixed, spec.name.data());
    }
  }

  void EachValueReachesTheParsersAsFromLx() {
    TfrmSalute salute;
    TfrmTryIt form;
    Load(form);
    ParseOnEveryPage(form);
    QCOMPARE(Fingerprint(form.Parsers()), LxFingerprint(BenchDefaults()));
    for (const Control& c : kControls) {
      const lxfront::OptionSpec& spec = *lxfront::FindOption(c.option);
      for (const QString& value : Values(spec)) {
        lxfront::Settings lx = BenchDefaults();
        QCOMPARE(QString::fromStdString(lx.Set(c.option, value.toStdString())), QString());
        Show(form, salute, c, value);
        ParseOnEveryPage(form);
        QVERIFY2(TakeErrors(form).isEmpty(), c.option);
        const QStringList bench = Fingerprint(form.Parsers());
        const QStringList expected = LxFingerprint(lx);
        if (bench != expected) qWarning("%s = %s", c.option, qPrintable(value));
        QCOMPARE(bench, expected);
      }
      Show(form, salute, c, c.benchDefault);
    }
  }

  void ARefusedValueIsRefusedAsByLx_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::newRow("a prefix past the parser's 255 characters")
        << "ePref"
        << "salutation_prefix" << QString(256, 'A');
    // One character in the box, two in the code page.
    QTest::newRow("a suffix spelled with two letters") << "eSuf"
                                                       << "salutation_suffix"
                                                       << "ﬁ";
  }

  void ARefusedValueIsRefusedAsByLx() {
    QFETCH(QString, box);
    QFETCH(QString, option);
    QFETCH(QString, value);
    TfrmSalute salute;
    TfrmTryIt form;
    Load(form);
    Enter(form, "edInName", "MR JOHN SMITH");
    const QStringList before = Fingerprint(form.Parsers());
    Get<QLineEdit>(salute, qPrintable(box))->setText(value);
    SetText(form, "edInName", "MRS MARY JONES");
    Click(form, "btnNameParse");
    const QString why =
        QString::fromStdString(lxfront::Settings().Set(option.toStdString(), value.toStdString()));
    QVERIFY(!why.isEmpty());
    QCOMPARE(TakeErrors(form), QStringList{why});
    QCOMPARE(Fingerprint(form.Parsers()), before);
    QCOMPARE(Text(form, "edLN"), QString("SMITH"));
  }

  // The library keeps any name type; the bench's box stores 255 for a text
  // that is none of its three, which the table (a choice) would refuse.
  void AnUnknownNameTypeIsStoredAs255() {
    TfrmSalute salute;
    TfrmTryIt form;
    Load(form);
    Get<QComboBox>(form, "NameType")->setEditText("ntSideways");
    Enter(form, "edInName", "JOHN SMITH");
    QVERIFY(TakeErrors(form).isEmpty());
    QCOMPARE(static_cast<int>(form.Parsers().name->NameType), 255);
  }
};

QTEST_MAIN(TryItOptionsTest)
#include "zbTryItOptions_test.moc"
