/*
 * Checks a received loteEventos element in a fixed order and records the outcome in one LotCheck.
 * The lot-level checks stop at the first failure through Reject: a single eSocial child, then
 * namespace, XSD, group, event count, and the transmitter against the client certificate. After
 * that every event is checked and all occurrences are gathered. Checker keeps that single result,
 * which every step writes into, so one Checker serves one lot. Events that pass keep their
 * validated standalone document, which FinishEvent later turns into serialized XML and a hash. Any
 * occurrence at all leaves no event accepted.
 */
#include "lot_checker.h"

#include <openssl/evp.h>

#include "event_catalog.h"
#include "occurrence_codes.h"
#include "xml_util.h"

namespace esim {

namespace {

constexpr const char* kLotNamespace = "http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1";
constexpr const char* kLotSchema = "EnvioLoteEventos-v1_1_1.xsd";
constexpr size_t kMaxSchemaErrorsPerDocument = 10;

// tpInsc becomes 0 unless it is exactly one digit: "1" gives 1, while "01" or an empty value give
// 0.
Inscription ReadInscription(const xmlNode* group) {
  Inscription inscription;
  std::string tp = Trim(NodeText(FindChild(group, "tpInsc")));
  inscription.tp = tp.size() == 1 && tp[0] >= '0' && tp[0] <= '9' ? tp[0] - '0' : 0;
  inscription.nr = Trim(NodeText(FindChild(group, "nrInsc")));
  return inscription;
}

// Same employer: same kind; a CNPJ by its 8-digit root.
bool SameEmployer(const Inscription& a, const Inscription& b) {
  if (a.tp != b.tp) return false;
  // A CNPJ counts by its first eight digits, so 12345678000100 and 12345678000200 match; a number
  // shorter than eight digits never matches.
  if (a.tp == 1) return a.nr.size() >= 8 && b.nr.size() >= 8 && a.nr.compare(0, 8, b.nr, 0, 8) == 0;
  return a.nr == b.nr;
}

std::string InscriptionText(const Inscription& inscription) {
  return (inscription.tp == 1   ? "CNPJ "
          : inscription.tp == 2 ? "CPF "
                                : "inscrição ") +
         inscription.nr;
}

class Checker {
 public:
  Checker(const CertificateIdentity& client, SchemaCache& schemas, XmlSecurity& security)
      : client_(client), schemas_(schemas), security_(security) {}

  LotCheck Run(const xmlNode* lote_eventos) {
    std::vector<xmlNode*> content = ElementChildren(lote_eventos);
    if (content.empty())
      return Reject(405, kOccEmptyLot,
                    "O lote está vazio: loteEventos não contém o documento do lote.");
    const xmlNode* lot = content.front();
    // Exactly one element child, named eSocial, is allowed; a second element rejects the request
    // with 402.
    if (content.size() > 1 || LocalName(lot) != "eSocial")
      return Reject(
          402, kOccLotSchema,
          "O conteúdo de loteEventos não é um lote eSocial (elemento " + LocalName(lot) + ").");
    if (NamespaceOf(lot) != kLotNamespace)
      return Reject(403, kOccLotVersion,
                    "Namespace do lote não aceito: \"" + NamespaceOf(lot) + "\"; esperado \"" +
                        kLotNamespace + "\".");

    XmlDocPtr lot_doc = StandaloneCopy(lot);
    std::vector<std::string> errors = schemas_.Validate(lot_doc.get(), kLotSchema);
    if (!errors.empty()) {
      result_.status = 402;
      AddSchemaErrors(kOccLotSchema, "Lote fora do schema " + std::string(kLotSchema), errors);
      return result_;
    }
    result_.lot_valid = true;

    xmlNode* envio = FindChild(xmlDocGetRootElement(lot_doc.get()), "envioLoteEventos");
    // atoi gives 0 for a missing or non-numeric grupo, which the range check below rejects with
    // 401.
    result_.group = std::atoi(Attribute(envio, "grupo").c_str());
    result_.employer = ReadInscription(FindChild(envio, "ideEmpregador"));
    result_.transmitter = ReadInscription(FindChild(envio, "ideTransmissor"));
    std::vector<xmlNode*> eventos = ElementChildren(FindChild(envio, "eventos"));

    if (result_.group < 1 || result_.group > 3)
      return Reject(
          401, kOccWrongGroup,
          "Grupo do lote inválido: " + std::to_string(result_.group) + "; use 1, 2 ou 3.");
    if (eventos.size() > kMaxEventsPerLot)
      return Reject(401, kOccTooManyEvents,
                    "O lote contém " + std::to_string(eventos.size()) + " eventos; o máximo é " +
                        std::to_string(kMaxEventsPerLot) + ".");
    // Holds compares CNPJs by their 8-digit root, so a transmitter CNPJ with the holder's root
    // passes.
    if (!client_.Holds(result_.transmitter.tp, result_.transmitter.nr))
      return Reject(404, kOccTransmitterCertificate,
                    "O transmissor do lote (" + InscriptionText(result_.transmitter) +
                        ") não corresponde ao certificado digital da conexão (" +
                        client_.Describe() + ").");

    bool schema_trouble = false;
    // Every event is checked even after a failure, so all problems are listed; |= keeps any schema
    // trouble.
    for (size_t i = 0; i < eventos.size(); ++i) schema_trouble |= CheckEvent(eventos[i], i + 1);

    if (!result_.occurrences.empty()) {
      // Any schema trouble makes the lot a 402 and other occurrences a 401; either way no event is
      // accepted.
      result_.status = schema_trouble ? 402 : 401;
      result_.events.clear();
    }
    return result_;
  }

 private:
  LotCheck Reject(int status, int code, const std::string& text, const std::string& location = "") {
    result_.status = status;
    result_.occurrences.push_back({code, text, 1, location});
    result_.events.clear();
    return result_;
  }

  void Add(int code, const std::string& text, const std::string& location) {
    result_.occurrences.push_back({code, text, 1, location});
  }

  void AddSchemaErrors(int code, const std::string& what, const std::vector<std::string>& errors,
                       const std::string& location = "") {
    // At most ten errors per document are listed and the rest are summed up: 13 errors give ten
    // occurrences plus one saying "mais 3 erros".
    for (size_t i = 0; i < errors.size() && i < kMaxSchemaErrorsPerDocument; ++i)
      Add(code, what + ": " + errors[i], location);
    if (errors.size() > kMaxSchemaErrorsPerDocument)
      Add(code,
          what + ": mais " + std::to_string(errors.size() - kMaxSchemaErrorsPerDocument) + " erros",
          location);
  }

  // Returns true when the trouble is one of schema (status 402).
  bool CheckEvent(const xmlNode* evento, size_t position) {
    std::string evento_id = Attribute(evento, "Id");
    std::string location = "evento[" + std::to_string(position) + "] Id=" + evento_id;
    std::string which = "(evento " + std::to_string(position) + ", " + evento_id + ")";
    std::vector<xmlNode*> content = ElementChildren(evento);
    const xmlNode* esocial = content.empty() ? nullptr : content.front();
    std::vector<xmlNode*> inner = ElementChildren(esocial);
    const xmlNode* evt = inner.empty() ? nullptr : inner.front();
    if (!esocial || LocalName(esocial) != "eSocial" || !evt) {
      Add(kOccEventSchema, "O evento " + which + " não contém um documento eSocial.", location);
      return true;
    }
    std::string root = LocalName(evt);
    const EventKind* kind = FindEventKind(root);
    if (!kind) {
      Add(kOccUnknownEvent, "Tipo de evento desconhecido: " + root + " " + which + ".", location);
      return true;
    }
    std::string code = kind->code;
    // A totalizer is refused but returns false, so on its own it leaves the lot at 401, not 402.
    if (kind->group == 0) {
      Add(kOccUnknownEvent,
          "O " + code + " " + which + " é gerado pelo eSocial e não pode ser enviado.", location);
      return false;
    }
    std::string layout = LayoutOfNamespace(NamespaceOf(esocial), root);
    std::string schema = layout.empty() ? "" : EventSchemaFile(root, layout);
    // The event needs a well-formed layout in the eSocial element's namespace for this root, the
    // same namespace on the inner element, and a loaded XSD named from root and layout. Any miss
    // counts as schema trouble.
    if (layout.empty() || NamespaceOf(evt) != NamespaceOf(esocial) || !schemas_.Has(schema)) {
      Add(kOccUnknownEvent,
          "Não há schema para o " + code + " " + which + " no namespace \"" + NamespaceOf(esocial) +
              "\".",
          location);
      return true;
    }

    XmlDocPtr doc = StandaloneCopy(esocial);
    std::vector<std::string> errors = schemas_.Validate(doc.get(), schema);
    if (!errors.empty()) {
      AddSchemaErrors(kOccEventSchema, "O " + code + " " + which + " não confere com " + schema,
                      errors, location);
      return true;
    }

    // Past the XSD all remaining checks run, so one event can report a wrong Id, a bad signature,
    // a wrong group and another employer at once.
    bool ok = true;
    xmlNode* doc_evt = ElementChildren(xmlDocGetRootElement(doc.get())).front();
    std::string evt_id = Attribute(doc_evt, "Id");
    if (evt_id != evento_id) {
      Add(kOccIdMismatch,
          "O Id do elemento evento (" + evento_id + ") difere do Id do " + code + " (" + evt_id +
              ").",
          location);
      ok = false;
    }
    // The signature is checked against the Id of the event element itself, not the Id of the
    // evento wrapper.
    std::string signature_error = security_.VerifyEnveloped(doc.get(), evt_id);
    if (!signature_error.empty()) {
      Add(kOccSignature,
          "Assinatura do " + code + " " + which + " inválida: " + signature_error + ".", location);
      ok = false;
    }
    if (kind->group != result_.group) {
      Add(kOccWrongGroup,
          "O " + code + " " + which + " não pertence ao grupo " + std::to_string(result_.group) +
              " do lote; seu grupo é " + std::to_string(kind->group) + ".",
          location);
      ok = false;
    }
    Inscription employer = ReadInscription(FindChild(doc_evt, "ideEmpregador"));
    if (!SameEmployer(employer, result_.employer)) {
      Add(kOccEmployer,
          "O empregador do " + code + " " + which + ", " + InscriptionText(employer) +
              ", difere do empregador do lote, " + InscriptionText(result_.employer) + ".",
          location);
      ok = false;
    }
    if (!ok) return false;

    // tp_amb comes from the first accepted event only; a value outside 1 to 9 keeps the default 2.
    if (result_.events.empty()) {
      std::string tp_amb = Trim(NodeText(FindChild(FindChild(doc_evt, "ideEvento"), "tpAmb")));
      if (tp_amb.size() == 1 && tp_amb[0] >= '1' && tp_amb[0] <= '9')
        result_.tp_amb = tp_amb[0] - '0';
    }
    AcceptedEvent accepted;
    accepted.id = evt_id;
    accepted.kind = kind;
    accepted.layout = layout;
    accepted.employer = employer;
    // The document moves into a shared handle with the same deleter and stays with the accepted
    // event until FinishEvent releases it.
    accepted.doc = std::shared_ptr<xmlDoc>(doc.release(), XmlDocDeleter());
    result_.events.push_back(std::move(accepted));
    return false;
  }

  const CertificateIdentity& client_;
  SchemaCache& schemas_;
  XmlSecurity& security_;
  LotCheck result_;
};

}  // namespace

LotCheck CheckLot(const xmlNode* lote_eventos, const CertificateIdentity& client,
                  SchemaCache& schemas, XmlSecurity& security) {
  return Checker(client, schemas, security).Run(lote_eventos);
}

void FinishEvent(AcceptedEvent& event) {
  if (!event.doc) return;
  // The hash covers the canonical form while xml is the plain serialization; once the document is
  // reset, a second call does nothing.
  event.hash = Sha256Base64(Canonical(event.doc.get()));
  event.xml = SerializeRoot(event.doc.get());
  event.doc.reset();
}

std::string Sha256Base64(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
  // Base64 takes 4 characters per 3 bytes, rounded up, plus one for the terminator EVP_EncodeBlock
  // writes. SHA-256's 32 bytes therefore need 45, and the string is then cut to the 44 characters
  // returned.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), digest, static_cast<int>(size));
  out.resize(length);
  return out;
}

}  // namespace esim
