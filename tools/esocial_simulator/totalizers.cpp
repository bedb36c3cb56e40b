/*
 * Builds the totalizer events that answer certain accepted events: S5001 and S5003 from S-1200,
 * S-2299 and S-2399; S5002 from S-1210; and S5011, S5012 and S5013 from S-1299. For parses the
 * source event, sums its amounts in cents and writes each totalizer as XML text. Finish then
 * parses that text, signs it enveloped, validates it against the schema of the event's layout and
 * serializes it. A totalizer is made only when schemas_ holds its schema for that layout.
 * Contributions and deposits are a flat 8% of the summed bases.
 */
#include "totalizers.h"

#include <cstdio>
#include <stdexcept>

#include "clock_text.h"
#include "event_catalog.h"
#include "xml_util.h"

namespace esim {

namespace {

// Amounts are summed in cents.
long long Cents(const std::string& text) {
  // Any character other than a digit, '-' or '.' is skipped. A '-' anywhere makes the value
  // negative. Digits past the second decimal are dropped, not rounded: "3.456" gives 345.
  long long units = 0, cents = 0;
  int decimals = -1;
  bool negative = false;
  for (char c : Trim(text)) {
    if (c == '-')
      negative = true;
    else if (c == '.')
      decimals = 0;
    else if (c >= '0' && c <= '9') {
      if (decimals < 0)
        units = units * 10 + (c - '0');
      else if (decimals < 2)
        cents = cents * 10 + (c - '0'), ++decimals;
    }
  }
  // A single decimal counts as tenths: "12.5" gives units 12 and cents 5, scaled here to 50, for
  // 1250 in all.
  if (decimals == 1) cents *= 10;
  long long value = units * 100 + cents;
  return negative ? -value : value;
}

std::string Amount(long long cents) {
  char buffer[40];
  // Prints the sign apart, then the absolute value, with two decimals: -1250 gives "-12.50" and 5
  // gives "0.05".
  std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", cents < 0 ? "-" : "",
                (cents < 0 ? -cents : cents) / 100, (cents < 0 ? -cents : cents) % 100);
  return buffer;
}

long long Percent(long long cents, int percent) {
  // Rounds half up for amounts of zero or more: 8% of 1250 is (10000 + 50) / 100 = 100, and 8% of
  // 1234 is (9872 + 50) / 100 = 99.
  return (cents * percent + 50) / 100;
}

long long SumOf(const xmlNode* node, const char* element) {
  long long total = 0;
  // Sums every descendant with that name at any depth; when there are none, the sum is 0.
  for (const xmlNode* value : FindDescendants(node, element)) total += Cents(NodeText(value));
  return total;
}

std::string Tag(const char* name, const std::string& value) {
  // Only the value is escaped; the element name is written as given.
  return std::string("<") + name + ">" + EscapeXml(value) + "</" + name + ">";
}

std::string OptionalTag(const char* name, const std::string& value) {
  return value.empty() ? "" : Tag(name, value);
}

// One line of a base, keyed by registration and category, with its amount in cents.
struct CategoryBase {
  std::string matricula;
  std::string cod_categ;
  long long cents = 0;
};

// The bases of one establishment and lotation, keyed by all three fields.
struct EstabBase {
  std::string tp_insc, nr_insc, cod_lotacao;
  std::vector<CategoryBase> categories;
};

std::string CategoryOf(const xmlNode* estab_lot, const xmlNode* evt) {
  // Searches the lotation's ancestors up to and including the event element for a direct codCateg
  // child. Failing that, it takes the first codCateg anywhere in the event, and failing that,
  // "101".
  for (const xmlNode* up = estab_lot->parent; up && up != evt->parent; up = up->parent)
    if (xmlNode* categ = FindChild(up, "codCateg")) return Trim(NodeText(categ));
  std::string first = DescendantText(evt, "codCateg");
  return first.empty() ? "101" : first;
}

// Every ideEstabLot of the event, merged by establishment and lotation, with
// the sum of its vrRubr per registration and category.
std::vector<EstabBase> CollectBases(const xmlNode* evt) {
  std::vector<EstabBase> bases;
  for (const xmlNode* estab_lot : FindDescendants(evt, "ideEstabLot")) {
    std::string tp = Trim(NodeText(FindChild(estab_lot, "tpInsc")));
    std::string nr = Trim(NodeText(FindChild(estab_lot, "nrInsc")));
    std::string lotacao = Trim(NodeText(FindChild(estab_lot, "codLotacao")));
    // A lotation missing its type, number or lotation code is skipped, along with its amounts.
    if (tp.empty() || nr.empty() || lotacao.empty()) continue;
    EstabBase* base = nullptr;
    for (auto& b : bases)
      if (b.tp_insc == tp && b.nr_insc == nr && b.cod_lotacao == lotacao) base = &b;
    if (!base) {
      // Establishments past the 99th are dropped, along with their amounts.
      if (bases.size() == 99) continue;
      bases.push_back({tp, nr, lotacao, {}});
      base = &bases.back();
    }
    // A termination names the registration once, outside the lotation.
    std::string matricula = DescendantText(estab_lot, "matricula");
    // If the lotation names no registration, the first one anywhere in the event is used.
    if (matricula.empty()) matricula = DescendantText(evt, "matricula");
    CategoryBase category{matricula, CategoryOf(estab_lot, evt), 0};
    category.cents = SumOf(estab_lot, "vrRubr");
    CategoryBase* same = nullptr;
    for (auto& c : base->categories)
      if (c.matricula == category.matricula && c.cod_categ == category.cod_categ) same = &c;
    // The same registration and category under the same lotation are merged: 100.00 and 50.00
    // become a single 15000-cent line. Past ten categories per lotation, new ones are dropped.
    if (same)
      same->cents += category.cents;
    else if (base->categories.size() < 10)
      base->categories.push_back(category);
  }
  return bases;
}

// Period of the source: its perApur, else the month of a termination date.
std::string PeriodOf(const xmlNode* evt) {
  // perApur comes from ideEvento only, so a perApur elsewhere in the event is not used.
  std::string period = DescendantText(FindChild(evt, "ideEvento"), "perApur");
  if (!period.empty()) return period;
  for (const char* date : {"dtDeslig", "dtTerm"}) {
    std::string text = DescendantText(evt, date);
    // The first seven characters of a termination date are its year and month.
    if (text.size() >= 7) return text.substr(0, 7);
  }
  std::string now = NowYearMonth();
  // Inserts a hyphen after the first four characters of NowYearMonth, to match the year-month
  // format taken from the dates.
  return now.substr(0, 4) + "-" + now.substr(4, 2);
}

std::string IndApuracaoOf(const xmlNode* evt) {
  std::string value = DescendantText(FindChild(evt, "ideEvento"), "indApuracao");
  // An event without indApuracao counts as "1".
  return value.empty() ? "1" : value;
}

std::string Employer(const Inscription& employer) {
  return "<ideEmpregador>" + Tag("tpInsc", std::to_string(employer.tp)) +
         Tag("nrInsc", employer.nr) + "</ideEmpregador>";
}

std::string Open(const char* root, const std::string& layout, const std::string& id) {
  // Neither the namespace nor the Id is escaped.
  return "<eSocial xmlns=\"" + EventNamespace(root, layout) + "\"><" + root + " Id=\"" + id + "\">";
}

std::string Close(const char* root) {
  return std::string("</") + root + "></eSocial>";
}

}  // namespace

std::string TotalizerFactory::NewId(const Inscription& employer) {
  // The employer number is cut or padded with zeros on the right to 14 characters: "12345678"
  // becomes "12345678000000".
  std::string number = employer.nr.substr(0, 14);
  number.append(14 - number.size(), '0');
  char sequence[8];
  // sequence_ runs through 1 to 99999 and then starts over at 1, which keeps Ids made within the
  // same NowCompact() value apart.
  std::snprintf(sequence, sizeof sequence, "%05d", sequence_ = sequence_ % 99999 + 1);
  return "ID" + std::to_string(employer.tp) + number + NowCompact() + sequence;
}

Totalizer TotalizerFactory::Finish(const char* tipo, const char* root, const std::string& layout,
                                   const std::string& text) {
  std::string error;
  // The text built in For is parsed back, so a construction error shows up as an exception here,
  // not as bad output.
  XmlDocPtr doc = ParseXml(text, error);
  if (!doc) throw std::runtime_error(std::string("totalizer ") + tipo + " malformed: " + error);
  // The document is signed before validation, so the validated and serialized result includes the
  // signature.
  security_.SignEnveloped(doc.get());
  std::vector<std::string> errors = schemas_.Validate(doc.get(), EventSchemaFile(root, layout));
  if (!errors.empty())
    throw std::runtime_error(std::string("totalizer ") + tipo +
                             " fails its schema: " + errors.front());
  return {tipo, SerializeRoot(doc.get())};
}

std::vector<Totalizer> TotalizerFactory::For(const AcceptedEvent& event) {
  std::vector<Totalizer> result;
  // Events of unknown kind, duplicates and unparsable sources yield no totalizer.
  if (!event.kind || event.duplicate) return result;
  std::string error;
  XmlDocPtr source = ParseXml(event.xml, error);
  if (!source) return result;
  // The event element is the first element child of the eSocial root.
  const xmlNode* evt = ElementChildren(xmlDocGetRootElement(source.get())).front();
  const std::string& layout = event.layout;
  const std::string code = event.kind->code;
  auto has = [&](const char* root) { return schemas_.Has(EventSchemaFile(root, layout)); };
  // Each totalizer points back to the source's receipt through nrRecArqBase.
  const std::string receipt = Tag("nrRecArqBase", event.receipt);
  const std::string employer = Employer(event.employer);

  if (code == "S-1200" || code == "S-2299" || code == "S-2399") {
    std::vector<EstabBase> bases = CollectBases(evt);
    std::string cpf = DescendantText(evt, "cpfTrab");
    // Without a base or a cpfTrab, no totalizer is made.
    if (bases.empty() || cpf.empty()) return result;
    long long total = 0;
    for (const auto& b : bases)
      for (const auto& c : b.categories) total += c.cents;

    if (has("evtBasesTrab")) {
      // vrCpSeg and vrDescSeg are both 8% of the total of all categories: a total of 300000 cents
      // gives 24000, written "240.00".
      std::string text =
          Open("evtBasesTrab", layout, NewId(event.employer)) + "<ideEvento>" + receipt +
          Tag("indApuracao", IndApuracaoOf(evt)) + Tag("perApur", PeriodOf(evt)) + "</ideEvento>" +
          employer + "<ideTrabalhador>" + Tag("cpfTrab", cpf) + "</ideTrabalhador>" +
          "<infoCpCalc>" + Tag("tpCR", "108201") + Tag("vrCpSeg", Amount(Percent(total, 8))) +
          Tag("vrDescSeg", Amount(Percent(total, 8))) + "</infoCpCalc><infoCp>";
      for (const auto& b : bases) {
        text += "<ideEstabLot>" + Tag("tpInsc", b.tp_insc) + Tag("nrInsc", b.nr_insc) +
                Tag("codLotacao", b.cod_lotacao);
        for (const auto& c : b.categories)
          text += "<infoCategIncid>" + OptionalTag("matricula", c.matricula) +
                  Tag("codCateg", c.cod_categ) + "<infoBaseCS>" + Tag("ind13", "0") +
                  Tag("tpValor", "11") + Tag("valor", Amount(c.cents)) +
                  "</infoBaseCS></infoCategIncid>";
        text += "</ideEstabLot>";
      }
      text += "</infoCp>" + Close("evtBasesTrab");
      result.push_back(Finish("S5001", "evtBasesTrab", layout, text));
    }

    if (has("evtBasesFGTS")) {
      std::string nis = DescendantText(evt, "nisTrab");
      // nisTrab is copied only when it has at most 11 characters.
      std::string text = Open("evtBasesFGTS", layout, NewId(event.employer)) + "<ideEvento>" +
                         receipt + Tag("perApur", PeriodOf(evt)) + "</ideEvento>" + employer +
                         "<ideTrabalhador>" + Tag("cpfTrab", cpf) +
                         (nis.size() <= 11 ? OptionalTag("nisTrab", nis) : "") +
                         "</ideTrabalhador><infoFGTS>";
      std::vector<CategoryBase> deposits;
      for (const auto& b : bases) {
        text += "<ideEstabLot>" + Tag("tpInsc", b.tp_insc) + Tag("nrInsc", b.nr_insc) +
                Tag("codLotacao", b.cod_lotacao);
        for (const auto& c : b.categories) {
          text += "<infoTrabFGTS>" + OptionalTag("matricula", c.matricula) +
                  Tag("codCateg", c.cod_categ) + "<infoBaseFGTS><basePerApur>" +
                  Tag("tpValor", "11") + Tag("remFGTS", Amount(c.cents)) +
                  "</basePerApur></infoBaseFGTS></infoTrabFGTS>";
          // Deposits merge the same registration and category across every establishment into one
          // base, capped at ten. Each deposit is 8% of its merged base.
          CategoryBase* same = nullptr;
          for (auto& d : deposits)
            if (d.matricula == c.matricula && d.cod_categ == c.cod_categ) same = &d;
          if (same)
            same->cents += c.cents;
          else if (deposits.size() < 10)
            deposits.push_back(c);
        }
        text += "</ideEstabLot>";
      }
      text += "<infoDpsFGTS>";
      for (const auto& d : deposits)
        text += "<infoTrabDps>" + OptionalTag("matricula", d.matricula) +
                Tag("codCateg", d.cod_categ) + "<dpsPerApur>" + Tag("tpDps", "51") +
                Tag("dpsFGTS", Amount(Percent(d.cents, 8))) + "</dpsPerApur></infoTrabDps>";
      text += "</infoDpsFGTS></infoFGTS>" + Close("evtBasesFGTS");
      result.push_back(Finish("S5003", "evtBasesFGTS", layout, text));
    }
  } else if (code == "S-1210" && has("evtIrrfBenef")) {
    std::string cpf = DescendantText(evt, "cpfBenef");
    if (cpf.empty()) return result;
    std::string res_br = DescendantText(evt, "indResBr");
    // Any value other than "N", including an absent one, becomes "S".
    if (res_br != "N") res_br = "S";
    const xmlNode* deps = FindDescendant(evt, "vrDedDep");
    // infoDep appears only when the event has a vrDedDep, and only the first one is used. The IRRF
    // base is the sum of every vrLiq in the event.
    std::string text =
        Open("evtIrrfBenef", layout, NewId(event.employer)) + "<ideEvento>" + receipt +
        Tag("perApur", PeriodOf(evt)) + "</ideEvento>" + employer + "<ideTrabalhador>" +
        Tag("cpfTrab", cpf) + "</ideTrabalhador>" +
        (deps ? "<infoDep>" + Tag("vrDedDep", Amount(Cents(NodeText(deps)))) + "</infoDep>" : "") +
        "<infoIrrf>" + Tag("indResBr", res_br) + "<basesIrrf>" + Tag("tpValor", "11") +
        Tag("valor", Amount(SumOf(evt, "vrLiq"))) + "</basesIrrf></infoIrrf>" +
        Close("evtIrrfBenef");
    result.push_back(Finish("S5002", "evtIrrfBenef", layout, text));
  } else if (code == "S-1299") {
    const xmlNode* fech = FindChild(evt, "infoFech");
    auto exists = [&](const char* flag) {
      // The flag "S" maps to "1"; any other value, or an absent flag, maps to "3".
      return Trim(NodeText(FindChild(fech, flag))) == "S" ? "1" : "3";
    };
    std::string period = Tag("perApur", PeriodOf(evt));
    // Each of the three totalizers depends on its own schema, so a closing yields between none and
    // three of them. S5011 and S5013 both read the evtRemun flag, while S5012 reads evtPgtos.
    if (has("evtCS"))
      result.push_back(Finish(
          "S5011", "evtCS", layout,
          Open("evtCS", layout, NewId(event.employer)) + "<ideEvento>" +
              Tag("indApuracao", IndApuracaoOf(evt)) + period + "</ideEvento>" + employer +
              "<infoCS>" + receipt + Tag("indExistInfo", exists("evtRemun")) + "<infoContrib>" +
              Tag("classTrib", "99") + "</infoContrib></infoCS>" + Close("evtCS")));
    if (has("evtIrrf"))
      result.push_back(Finish("S5012", "evtIrrf", layout,
                              Open("evtIrrf", layout, NewId(event.employer)) + "<ideEvento>" +
                                  period + "</ideEvento>" + employer + "<infoIRRF>" + receipt +
                                  Tag("indExistInfo", exists("evtPgtos")) + "</infoIRRF>" +
                                  Close("evtIrrf")));
    if (has("evtFGTS"))
      result.push_back(Finish("S5013", "evtFGTS", layout,
                              Open("evtFGTS", layout, NewId(event.employer)) + "<ideEvento>" +
                                  period + "</ideEvento>" + employer + "<infoFGTS>" + receipt +
                                  Tag("indExistInfo", exists("evtRemun")) + "</infoFGTS>" +
                                  Close("evtFGTS")));
  }
  return result;
}

}  // namespace esim
