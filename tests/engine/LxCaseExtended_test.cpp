// The extended casing rules over the default dictionary: lines (Windows-1252)
// with the strict and the extended result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LxCase.h"
#include "RulesTable.h"

namespace {

using Case = lxtest::RulesCase;

void Check(const std::vector<Case>& cases) {
  lx::TLxCaser caser(LX_DEFAULT_DICTIONARY);
  lxtest::CheckBothRules(caser, cases, [](lx::TLxCaser& p, const char* line) {
    return std::string(p.ConvertCase(line, 0).view());
  });
}

TEST(CaseExtendedTest, AccentedLettersAreLetters) {
  Check({
      {"JOS\xC9 MU\xD1OZ", "Jos\xC9 Mu\xD1Oz", "Jos\xE9 Mu\xF1oz"},
      {"GEIR IVARS\xD8Y", "Geir Ivars\xD8Y", "Geir Ivars\xF8y"},
      {"H\xC5KON WIUM LIE", "H\xC5Kon Wium Lie", "H\xE5kon Wium Lie"},
      // A list entry found with the accents folded keeps the accents.
      {"MARY D\xC9LUCA", "Mary D\xC9Luca", "Mary D\xE9Luca"},
      // Risk: plain ASCII lines are cased as before.
      {"JOHN MCDONALD 21ST ST", "John McDonald 21st St", "John McDonald 21st St"},
  });
}

TEST(CaseExtendedTest, PartsOfHyphenatedNamesAreCasedOnTheirOwn) {
  Check({
      {"ANNE SMITH-MCNABB", "Anne Smith-Mcnabb", "Anne Smith-McNabb"},
      {"DE SILVA-MACDONALD", "De Silva-Macdonald", "De Silva-MacDonald"},
      // Risk: names and numbers that were right already.
      {"MARY O'NEIL-SMITH", "Mary O'Neil-Smith", "Mary O'Neil-Smith"},
      {"12-B MAIN ST", "12-B Main St", "12-B Main St"},
  });
}

TEST(CaseExtendedTest, ALineItsWriterCasedKeepsTheCaseThatShowsIntent) {
  Check({
      {"Guido van Rossum", "Guido Van Rossum", "Guido van Rossum"},
      {"Ludwig van der Post", "Ludwig Van der Post", "Ludwig van der Post"},
      {"Mary MacMurdo", "Mary Macmurdo", "Mary MacMurdo"},
      {"Hernando DeSoto", "Hernando Desoto", "Hernando DeSoto"},
      {"Jeanne d'Arc", "Jeanne D'Arc", "Jeanne d'Arc"},
      {"Pierre l'Enfant", "Pierre L'Enfant", "Pierre l'Enfant"},
      {"Carlo dell'Orto", "Carlo Dell'Orto", "Carlo dell'Orto"},
      // Risk: a particle at the end, a capital particle, a line in one case,
      // and a small word that is no particle are cased as before.
      {"Anthony de", "Anthony De", "Anthony De"},
      {"John De Smith", "John De Smith", "John De Smith"},
      {"guido van rossum", "Guido Van Rossum", "Guido Van Rossum"},
      {"GUIDO VAN ROSSUM", "Guido Van Rossum", "Guido Van Rossum"},
      {"john Smith", "John Smith", "John Smith"},
      {"JoHN SMITH", "John Smith", "John Smith"},
      {"d'Arc Jeanne", "D'Arc Jeanne", "D'Arc Jeanne"},
      {"Jeanne d'arc", "Jeanne D'Arc", "Jeanne D'Arc"},
      // Run-together initials no list knows keep their capitals, and so does
      // a y its writer put between two surnames.
      {"JJ Allaire", "Jj Allaire", "JJ Allaire"},
      {"Mary TJ Miller", "Mary Tj Miller", "Mary TJ Miller"},
      {"Juan Velasquez y Garcia", "Juan Velasquez Y Garcia", "Juan Velasquez y Garcia"},
      // Risk: listed words (a title, a case exception, a state, a suffix, a
      // unit word) take their listed form; a vowel makes no initials.
      {"MR Smith", "Mr Smith", "Mr Smith"},
      {"Mary Smith NW, PO Box 12", "Mary Smith NW, PO Box 12", "Mary Smith NW, PO Box 12"},
      {"Hartford, CT 06106", "Hartford, Ct 06106", "Hartford, Ct 06106"},
      {"John Smith SR", "John Smith Sr", "John Smith Sr"},
      {"12 Oak St APT 4", "12 Oak St Apt 4", "12 Oak St Apt 4"},
      {"Bob ABC Jones", "Bob Abc Jones", "Bob Abc Jones"},
  });
}

TEST(CaseExtendedTest, MacNamesNoListKnowsAreSplitByTheirFourthLetter) {
  Check({
      {"MACMURDO", "Macmurdo", "MacMurdo"},
      {"MARY MACTAGGART", "Mary Mactaggart", "Mary MacTaggart"},
      {"DE SILVA-MACNAY", "De Silva-Macnay", "De Silva-MacNay"},
      {"MACDONALD", "MacDonald", "MacDonald"},
      // Risk: the Mac list's plain names, a vowel and the letters that go
      // either way (H, K, Q, R) stay plain; Mc and short words are as before.
      {"MACLIN", "Maclin", "Maclin"},
      {"MACON MACHADO MACHIN MACKIE MACQUARIE MACRI", "Macon Machado Machin Mackie Macquarie Macri",
       "Macon Machado Machin Mackie Macquarie Macri"},
      {"MACS MACY", "Macs Macy", "Macs Macy"},
      // Z, and C before H or I after MACC, spell Polish and Italian names.
      {"ANNA MACZKA", "Anna Maczka", "Anna Maczka"},
      {"TONY MACCHIONE MACCINI", "Tony Macchione Maccini", "Tony Macchione Maccini"},
      {"JOHN MACCOLL", "John Maccoll", "John MacColl"},
      {"MACCARINO MACCARTER MACCARRON", "Maccarino Maccarter Maccarron",
       "Maccarino MacCarter MacCarron"},
      {"JOHN MCNABB", "John McNabb", "John McNabb"},
  });
  // Without the last-name lists nothing tells a Maclin from a MacMurdo.
  lx::TLxCaser caser(LX_DEFAULT_DICTIONARY);
  caser.Rules = lx::TLxRules::Extended;
  caser.LastNameOption = 0;
  EXPECT_EQ(caser.ConvertCase("MACMURDO", 0).view(), "Macmurdo");
}

TEST(CaseExtendedTest, SurnameJoinsAreSmallInALineInOneCase) {
  Check({
      {"JUAN VELASQUEZ Y GARCIA", "Juan Velasquez Y Garcia", "Juan Velasquez y Garcia"},
      {"velasquez y garcia, juan", "Velasquez Y Garcia, Juan", "Velasquez y Garcia, Juan"},
      {"MARIA SANTOS E SILVA", "Maria Santos E Silva", "Maria Santos e Silva"},
      {"mas i gavarro", "Mas I Gavarro", "Mas i Gavarro"},
      {"Josep Mas i Gavarro", "Josep Mas I Gavarro", "Josep Mas i Gavarro"},
      {"JOHN I SMITH", "John I Smith", "John I Smith"},
      {"LOUIS I", "Louis I", "Louis I"},
      // Risk: after a given name, a title or an initial it is an initial;
      // beside a word of addresses, or on an address line, a direction.
      {"JOHN Y SMITH", "John Y Smith", "John Y Smith"},
      {"MR JOHN E SMITH", "Mr John E Smith", "Mr John E Smith"},
      {"J Y SMITH", "J Y Smith", "J Y Smith"},
      {"MRS Y SMITH", "Mrs Y Smith", "Mrs Y Smith"},
      {"SAM HOUSTON PKWY E STE 1200", "Sam Houston Pkwy E Ste 1200", "Sam Houston Pkwy E Ste 1200"},
      {"333 NORTH POINT CENTER E STE 300B", "333 North Point Center E Ste 300B",
       "333 North Point Center E Ste 300B"},
      {"SMITH Y", "Smith Y", "Smith Y"},
  });
}

TEST(CaseExtendedTest, ParticlesAfterAGivenNameAreSmallInALineInOneCase) {
  Check({
      {"MIGUEL DE ICAZA", "Miguel De Icaza", "Miguel de Icaza"},
      {"john de vries", "John De Vries", "John de Vries"},
      {"JOAO DA SILVA DO AMARAL DE SOUZA", "Joao da Silva Do Amaral De Souza",
       "Joao da Silva do Amaral de Souza"},
      {"MARIA DE LA CRUZ", "Maria De La Cruz", "Maria de la Cruz"},
      // Initials after the given name, or opening the line, stand in its place.
      {"bob v. de la macdole-eisenhower phd", "Bob V. De La Macdole-Eisenhower PhD",
       "Bob V. de la MacDole-Eisenhower PhD"},
      {"J. DE LA VEGA", "J. De La Vega", "J. de la Vega"},
      {"AHMED M BIN RASHID", "Ahmed M Bin Rashid", "Ahmed M bin Rashid"},
      {"MR J DE SILVA", "Mr J De Silva", "Mr J De Silva"},
      {"DR. JUAN Q. XAVIER DE LA VEGA", "Dr. Juan Q. Xavier De La Vega",
       "Dr. Juan Q. Xavier de la Vega"},
      // Risk: DO, DAS, LE and VAN begin no chain (Vietnamese, Korean, Indian
      // and French names); a particle first, last or after a word that is no
      // given name keeps its capital, and so does an address's street name.
      {"NGUYEN VAN MINH", "Nguyen Van Minh", "Nguyen Van Minh"},
      {"KIM DO YOON", "Kim Do Yoon", "Kim Do Yoon"},
      {"MOHAN DAS GANDHI", "Mohan Das Gandhi", "Mohan Das Gandhi"},
      {"PAUL LE BLANC", "Paul Le Blanc", "Paul Le Blanc"},
      {"DE SILVA", "De Silva", "De Silva"},
      {"VAN DYKE", "Van Dyke", "Van Dyke"},
      {"DE LA CRUZ, MARIA", "De La Cruz, Maria", "De La Cruz, Maria"},
      {"JOHN DE", "John De", "John De"},
      {"SMITH DE VRIES", "Smith De Vries", "Smith De Vries"},
      {"123 DE LA VINA ST", "123 De La Vina St", "123 De La Vina St"},
  });
}

TEST(CaseExtendedTest, RomanNumeralsAfterANameKeepTheirCapitals) {
  Check({
      {"LOUIS XIV", "Louis Xiv", "Louis XIV"},
      {"henry ford xxiii,", "Henry Ford Xxiii,", "Henry Ford XXIII,"},
      {"FRED XLIX", "Fred Xlix", "Fred XLIX"},
      {"John Smith Xiv", "John Smith Xiv", "John Smith XIV"},
      // Risk: a numeral first, in an address, with L, C, D or M (a name),
      // or written otherwise by a list, is cased as before.
      {"XIV SMITH", "Xiv Smith", "Xiv Smith"},
      {"123 XIV ST", "123 Xiv St", "123 Xiv St"},
      {"JOHN DIX", "John Dix", "John Dix"},
      {"JET LI", "Jet Li", "Jet Li"},
      {"JOHN SMITH III", "John Smith III", "John Smith III"},
  });
}

TEST(CaseExtendedTest, PatronymicsAfterANameAndArticlesAfterVanAreSmall) {
  Check({
      {"AHMED BIN RASHID", "Ahmed Bin Rashid", "Ahmed bin Rashid"},
      {"DAFYDD AP GWILYM", "Dafydd Ap Gwilym", "Dafydd ap Gwilym"},
      {"GWEN FERCH HUW", "Gwen Ferch Huw", "Gwen ferch Huw"},
      {"PIETER VAN DEN BERG", "Pieter Van Den Berg", "Pieter Van den Berg"},
      // Risk: first or last in the line, after a number or a word of
      // addresses, and in a line its writer cased, the capital stays.
      {"BIN LADEN", "Bin Laden", "Bin Laden"},
      {"JOHN DOE LEED AP", "John Doe Leed Ap", "John Doe Leed Ap"},
      {"BOX 5 BIN 7", "Box 5 Bin 7", "Box 5 Bin 7"},
      {"Ahmed Bin Rashid", "Ahmed Bin Rashid", "Ahmed Bin Rashid"},
      {"KIM DEN HOLM", "Kim Den Holm", "Kim Den Holm"},
  });
}

TEST(CaseExtendedTest, ParticlesOfMoreLanguagesAndTheirChains) {
  Check({
      {"DAVID BEN GURION", "David Ben Gurion", "David ben Gurion"},
      {"ruth bat sheva", "Ruth Bat Sheva", "Ruth bat Sheva"},
      {"OMAR AL BASHIR", "Omar Al Bashir", "Omar al Bashir"},
      {"ahmed al-hussein", "Ahmed Al-Hussein", "Ahmed al-Hussein"},
      {"Omar el-Sayed", "Omar El-Sayed", "Omar el-Sayed"},
      {"YUSOF BINTI ISHAK", "Yusof Binti Ishak", "Yusof binti Ishak"},
      {"RHYS AB OWEN", "Rhys AB Owen", "Rhys ab Owen"},
      {"corrie ten boom", "Corrie Ten Boom", "Corrie ten Boom"},
      {"PIETER VAN DE VELDE", "Pieter Van De Velde", "Pieter Van de Velde"},
      {"JACOBUS VAN 'T HOFF", "Jacobus Van 'T Hoff", "Jacobus Van 't Hoff"},
      {"KARL VON UND ZU GUTTENBERG", "Karl von Und Zu Guttenberg", "Karl von und zu Guttenberg"},
      {"JOHANN ZU SOLMS", "Johann Zu Solms", "Johann zu Solms"},
      {"LUCA DELLE ROBBIE", "Luca Delle Robbie", "Luca delle Robbie"},
      // Risk: first in the line, last, before a number (a city line with
      // its state), Welsh AB before a consonant (initials), a word of
      // addresses before it and a Dutch particle after a surname keep the
      // capital.
      {"AL GORE", "Al Gore", "Al Gore"},
      {"BEN STILLER", "Ben Stiller", "Ben Stiller"},
      {"AL-JAZEERA NEWS", "Al-Jazeera News", "Al-Jazeera News"},
      {"MOBILE AL 36695-9444", "Mobile Al 36695-9444", "Mobile Al 36695-9444"},
      {"JOHN AB SMITH", "John AB Smith", "John AB Smith"},
      {"MR AB MACHLIN", "Mr AB Machlin", "Mr AB Machlin"},
      {"TEN EYCK", "Ten Eyck", "Ten Eyck"},
      {"SMITH TEN BRINK", "Smith Ten Brink", "Smith Ten Brink"},
      {"ABU BAKR", "Abu Bakr", "Abu Bakr"},
      {"MARY SMITH AL", "Mary Smith Al", "Mary Smith Al"},
      // The French-Canadian alias name, in one case or as its writer put it;
      // first or last it is a word like another.
      {"MARTIN DIT BUREN", "Martin Dit Buren", "Martin dit Buren"},
      {"Martin dit Buren", "Martin Dit Buren", "Martin dit Buren"},
      {"DIT SMITH", "Dit Smith", "Dit Smith"},
      {"JEAN DIT", "Jean Dit", "Jean Dit"},
  });
}

TEST(CaseExtendedTest, InitialsRunTogetherThatAreGivenNamesInALineInOneCase) {
  Check({
      {"JJ WATT", "Jj Watt", "JJ Watt"},
      {"tj miller", "Tj Miller", "TJ Miller"},
      {"WATT, JJ", "Watt, Jj", "Watt, JJ"},
      // Risk: WM (William), JR, vowel-less surnames (NG), words of addresses
      // and address lines are cased as before.
      {"JOHN WM SMITH", "John Wm Smith", "John Wm Smith"},
      {"JOHN SMITH JR", "John Smith Jr", "John Smith Jr"},
      {"JOHN NG", "John Ng", "John Ng"},
      {"MT VERNON", "Mt Vernon", "Mt Vernon"},
      {"12 JJ ST", "12 Jj St", "12 Jj St"},
  });
}

TEST(CaseExtendedTest, AnOrdinalBehindABracketEndsSmall) {
  Check({
      {"macie macdonald, (4TH)", "Macie MacDonald, (4Th)", "Macie MacDonald, (4th)"},
      {"(21ST) (112TH) #2ND", "(21St) (112Th) #2Nd", "(21st) (112th) #2nd"},
      // Risk: an ending that is not the number's, or letters after it.
      {"(12ND) (4THE) (3RDS)", "(12Nd) (4The) (3Rds)", "(12Nd) (4The) (3Rds)"},
      {"JOHN SMITH 21ST", "John Smith 21st", "John Smith 21st"},
  });
}

TEST(CaseExtendedTest, PostNominalLettersAtTheEndKeepTheirCapitals) {
  Check({
      {"JANE DOE FRCP", "Jane Doe Frcp", "Jane Doe FRCP"},
      {"Jane Doe FRCP", "Jane Doe Frcp", "Jane Doe FRCP"},
      {"john smith, cfp, lutc", "John Smith, CFP, Lutc", "John Smith, CFP, LUTC"},
      {"jane doe edd", "Jane Doe Edd", "Jane Doe EdD"},
      {"JOHN SMITH PHD MD", "John Smith PhD MD", "John Smith PhD MD"},
      // Risk: letters that are frequent surnames, given names or words, a
      // word of addresses, and such letters first or inside the line.
      {"KIM DO", "Kim Do", "Kim Do"},
      {"MARY MA", "Mary Ma", "Mary Ma"},
      {"LUIGI CIMA", "Luigi Cima", "Luigi Cima"},
      {"FOND DU LAC", "Fond Du Lac", "Fond Du Lac"},
      {"JOHN SMITH ESQ", "John Smith Esq", "John Smith Esq"},
      {"JACKSON MS", "Jackson Ms", "Jackson Ms"},
      {"FRCP JOHN SMITH", "Frcp John Smith", "Frcp John Smith"},
      {"JOHN FRCP SMITH", "John Frcp Smith", "John Frcp Smith"},
      {"Jane Doe Frcp", "Jane Doe Frcp", "Jane Doe Frcp"},
  });
}

}  // namespace
