/*
 * Builds eSocial event documents, lots and SOAP envelopes as plain strings for the simulator's
 * tests, and reads answers back with libxml2. An event starts from `Event`, which appends an empty
 * enveloped signature, and `Sign` fills that signature by running xmlsec1 over files in a work
 * folder. The signed texts then go into `Lot` and `SendEnvelope`. On the way back,
 * `ResultDocument` extracts the inner result, `Texts`, `Elements` and `Embedded` pick out its
 * parts, `SchemaErrors` checks them against an XSD, and `VerifiedByXmlsec1` checks the signatures.
 * A single process-wide counter keeps every work file name unique.
 */
#include "tests/service/simulator_events.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "tests/support/files.h"
#include "tests/support/schemas.h"

namespace simtest {

namespace {

// An enveloped signature over the whole document (URI ""), using RSA-SHA256 and C14N. Its digest,
// value and certificate slots are left empty for `xmlsec1 --sign` to fill.
constexpr const char* kSignatureTemplate =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
    "<Reference URI=\"\"><Transforms>"
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
    "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
    "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/>"
    "</Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data><X509Certificate/>"
    "</X509Data></KeyInfo></Signature>";

// The namespace is built from the root name and the layout; for example, "evtRemun" with
// "02_05_00" gives ".../schema/evt/evtRemun/v02_05_00". The signature follows the event element,
// inside `eSocial`.
std::string Event(const std::string& root, const std::string& layout, const std::string& id,
                  const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><eSocial xmlns=\"http://www.esocial.gov.br/"
         "schema/evt/" +
         root + "/v" + layout + "\"><" + root + " Id=\"" + id + "\">" + body + "</" + root + ">" +
         kSignatureTemplate + "</eSocial>";
}

std::string Employer() {
  return std::string("<ideEmpregador><tpInsc>1</tpInsc><nrInsc>") + kEmployerRoot +
         "</nrInsc></ideEmpregador>";
}

// Deleter that lets `Doc` release a parsed document through `xmlFreeDoc`.
struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// Reads the text without network access and with libxml2's error and warning output turned off.
// Malformed input gives a null `Doc`.
Doc Parse(const std::string& xml) {
  return Doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// Pre-order depth-first search over element children only. libxml2 stores the local name without
// its prefix, so "loteEventos" also matches "v1:loteEventos".
void Walk(xmlNode* node, const std::string& name, std::vector<xmlNode*>& found) {
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (name == reinterpret_cast<const char*>(child->name)) found.push_back(child);
    Walk(child, name, found);
  }
}

// Unlike `Walk`, this also tests the root itself. Results come in document order, and a document
// with no root gives an empty list.
std::vector<xmlNode*> Find(xmlDoc* doc, const std::string& name) {
  std::vector<xmlNode*> found;
  xmlNode* root = xmlDocGetRootElement(doc);
  if (!root) return found;
  if (name == reinterpret_cast<const char*>(root->name)) found.push_back(root);
  Walk(root, name, found);
  return found;
}

// Skips text and whitespace nodes. Returns null when there is no element child, or when the node
// itself is null.
xmlNode* FirstElement(xmlNode* node) {
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) return child;
  return nullptr;
}

// The element as the root of a document of its own.
std::string Standalone(xmlNode* element) {
  Doc doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlDocSetRootElement(doc.get(), xmlDocCopyNode(element, doc.get(), 1));
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
  xmlSaveTree(save, xmlDocGetRootElement(doc.get()));
  xmlSaveClose(save);
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return text;
}

// libxml2 changed the constness of the error argument between versions.
void CollectError(void* target, const xmlError* error) {
  static_cast<std::vector<std::string>*>(target)->push_back(error->message ? error->message
                                                                           : "invalid");
}

// Returns all descendant text joined together, or "" when libxml2 returns null; the buffer is
// freed in both cases.
std::string Text(xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

// The counter is shared by every caller and is atomic, so each call yields a new name, such as
// "signed-4.xml", even across threads.
std::filesystem::path UniqueFile(const std::filesystem::path& work, const std::string& stem) {
  static std::atomic<int> counter{0};
  return work / (stem + "-" + std::to_string(++counter) + ".xml");
}

// Binary mode with truncation writes the bytes exactly as given, with no newline translation and
// nothing left over from an older file.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

// "%05d" pads `n` to five digits, so 7 becomes "00007". The 8-byte buffer holds five digits plus
// the terminator; for larger values, snprintf cuts the text to seven characters.
std::string EventId(int n) {
  char sequence[8];
  std::snprintf(sequence, sizeof sequence, "%05d", n);
  return std::string("ID1") + kEmployerRoot + "000000" + "20240101120000" + sequence;
}

// Fixed to layout 02_05_00 and environment 2, like most of the builders below.
std::string S1000(const std::string& id) {
  return Event("evtInfoEmpregador", "02_05_00", id,
               "<ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>teste 1.0</verProc>"
               "</ideEvento>" +
                   Employer() +
                   "<infoEmpregador><inclusao><idePeriodo><iniValid>2024-01</iniValid></idePeriodo>"
                   "<infoCadastro><nmRazao>EMPRESA TESTE LTDA</nmRazao><classTrib>99</classTrib>"
                   "<natJurid>2062</natJurid><indCoop>0</indCoop><indConstr>0</indConstr>"
                   "<indDesFolha>0</indDesFolha><indOptRegEletron>0</indOptRegEletron>"
                   "<indEtt>N</indEtt><contato><nmCtt>FULANO DE TAL</nmCtt>"
                   "<cpfCtt>12345678909</cpfCtt></contato><infoComplementares><situacaoPJ>"
                   "<indSitPJ>0</indSitPJ></situacaoPJ></infoComplementares></infoCadastro>"
                   "</inclusao></infoEmpregador>");
}

// Unlike the other builders, this one takes the layout from the caller, so a test can vary its
// namespace.
std::string S1200(const std::string& id, const std::string& layout) {
  return Event("evtRemun", layout, id,
               "<ideEvento><indRetif>1</indRetif><indApuracao>1</indApuracao>"
               "<perApur>2024-01</perApur><tpAmb>2</tpAmb><procEmi>1</procEmi>"
               "<verProc>teste 1.0</verProc></ideEvento>" +
                   Employer() + "<ideTrabalhador><cpfTrab>" + kWorkerCpf +
                   "</cpfTrab></ideTrabalhador><dmDev><ideDmDev>1</ideDmDev>"
                   "<codCateg>101</codCateg><infoPerApur><ideEstabLot><tpInsc>1</tpInsc>"
                   "<nrInsc>" +
                   kEmployerCnpj +
                   "</nrInsc><codLotacao>LOT1</codLotacao><remunPerApur>"
                   "<matricula>M001</matricula><itensRemun><codRubr>1000</codRubr>"
                   "<ideTabRubr>TAB1</ideTabRubr><vrRubr>2500.00</vrRubr></itensRemun>"
                   "<itensRemun><codRubr>1010</codRubr><ideTabRubr>TAB1</ideTabRubr>"
                   "<vrRubr>300.50</vrRubr></itensRemun></remunPerApur></ideEstabLot>"
                   "</infoPerApur></dmDev>");
}

std::string S1210(const std::string& id) {
  return Event("evtPgtos", "02_05_00", id,
               "<ideEvento><indRetif>1</indRetif><indApuracao>1</indApuracao>"
               "<perApur>2024-01</perApur><tpAmb>2</tpAmb><procEmi>1</procEmi>"
               "<verProc>teste 1.0</verProc></ideEvento>" +
                   Employer() + "<ideBenef><cpfBenef>" + kWorkerCpf +
                   "</cpfBenef><infoPgto><dtPgto>2024-02-05</dtPgto><tpPgto>1</tpPgto>"
                   "<indResBr>S</indResBr><detPgtoFl><ideDmDev>1</ideDmDev>"
                   "<indPgtoTt>S</indPgtoTt><vrLiq>2576.46</vrLiq></detPgtoFl></infoPgto>"
                   "</ideBenef>");
}

std::string S1299(const std::string& id) {
  return Event("evtFechaEvPer", "02_05_00", id,
               "<ideEvento><indApuracao>1</indApuracao><perApur>2024-01</perApur><tpAmb>2</tpAmb>"
               "<procEmi>1</procEmi><verProc>teste 1.0</verProc></ideEvento>" +
                   Employer() +
                   "<infoFech><evtRemun>S</evtRemun><evtPgtos>S</evtPgtos><evtAqProd>N</evtAqProd>"
                   "<evtComProd>N</evtComProd><evtContratAvNP>N</evtContratAvNP>"
                   "<evtInfoComplPer>N</evtInfoComplPer></infoFech>");
}

std::string S3000(const std::string& id) {
  return Event("evtExclusao", "02_05_00", id,
               "<ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>teste 1.0</verProc>"
               "</ideEvento>" +
                   Employer() +
                   "<infoExclusao><tpEvento>S-2200</tpEvento>"
                   "<nrRecEvt>1.2.0000000000000000001</nrRecEvt><ideTrabalhador><cpfTrab>" +
                   kWorkerCpf + "</cpfTrab></ideTrabalhador></infoExclusao>");
}

// This event uses layout 02_04_02, unlike the 02_05_00 used by the other builders here.
std::string S2299(const std::string& id) {
  return Event("evtDeslig", "02_04_02", id,
               "<ideEvento><indRetif>1</indRetif><tpAmb>2</tpAmb><procEmi>1</procEmi>"
               "<verProc>teste 1.0</verProc></ideEvento>" +
                   Employer() + "<ideVinculo><cpfTrab>" + kWorkerCpf +
                   "</cpfTrab><nisTrab>12345678901</nisTrab><matricula>M001</matricula>"
                   "</ideVinculo><infoDeslig><mtvDeslig>02</mtvDeslig><dtDeslig>2024-01-20"
                   "</dtDeslig><indPagtoAPI>N</indPagtoAPI><pensAlim>0</pensAlim>"
                   "<indCumprParc>0</indCumprParc><verbasResc><dmDev><ideDmDev>R1</ideDmDev>"
                   "<infoPerApur><ideEstabLot><tpInsc>1</tpInsc><nrInsc>" +
                   kEmployerCnpj +
                   "</nrInsc><codLotacao>LOT1</codLotacao><detVerbas><codRubr>5000</codRubr>"
                   "<ideTabRubr>TAB1</ideTabRubr><vrRubr>1200.00</vrRubr></detVerbas>"
                   "<detVerbas><codRubr>5010</codRubr><ideTabRubr>TAB1</ideTabRubr>"
                   "<vrRubr>99.99</vrRubr></detVerbas></ideEstabLot></infoPerApur></dmDev>"
                   "</verbasResc></infoDeslig>");
}

// The key and certificate are passed to xmlsec1 as a single PEM pair. `--id-attr:Id` is added only
// when `id_node` names an element whose `Id` attribute should be registered as an ID. Paths are
// placed inside single quotes.
std::string Sign(const std::string& unsigned_document, const kvtest::SimulatorPki::Client& signer,
                 const std::filesystem::path& work, const std::string& id_node) {
  auto input = UniqueFile(work, "unsigned");
  auto output = UniqueFile(work, "signed");
  Write(input, unsigned_document);
  kvtest::RunCommand("xmlsec1 --sign --privkey-pem '" + signer.key.string() + "," +
                     signer.cert.string() + "'" +
                     (id_node.empty() ? "" : " --id-attr:Id '" + id_node + "'") + " --output '" +
                     output.string() + "' '" + input.string() + "'");
  std::string signed_document = kvtest::FileText(output);
  // The XML declaration and the newlines after it are removed, so the signed text can be embedded
  // directly in a lot.
  if (signed_document.rfind("<?xml", 0) == 0)
    signed_document.erase(0, signed_document.find("?>") + 2);
  while (!signed_document.empty() && (signed_document.front() == '\n')) signed_document.erase(0, 1);
  return signed_document;
}

std::string Lot(int group, const std::vector<LotEvent>& events, const std::string& transmitter,
                int transmitter_tp, const std::string& employer) {
  std::string lot =
      "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1\">"
      "<envioLoteEventos grupo=\"" +
      std::to_string(group) + "\"><ideEmpregador><tpInsc>1</tpInsc><nrInsc>" + employer +
      "</nrInsc></ideEmpregador><ideTransmissor><tpInsc>" + std::to_string(transmitter_tp) +
      "</tpInsc><nrInsc>" + transmitter + "</nrInsc></ideTransmissor><eventos>";
  // Each event goes inside `<evento Id=...>`, followed by one space, and its text is inserted
  // unchanged.
  for (const auto& e : events) lot += "<evento Id=\"" + e.id + "\"> " + e.xml + "</evento>";
  return lot + "</eventos></envioLoteEventos></eSocial>";
}

// The send envelope has no XML declaration, and the query envelope below does have one; both
// include an empty Header.
std::string SendEnvelope(const std::string& lot) {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:v1=\"http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0\">"
         "<soapenv:Header/><soapenv:Body><v1:EnviarLoteEventos><v1:loteEventos>" +
         lot + "</v1:loteEventos></v1:EnviarLoteEventos></soapenv:Body></soapenv:Envelope>";
}

std::string QueryEnvelope(const std::string& protocol) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:v1=\"http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/"
         "retornoProcessamento/v1_1_0\"><soapenv:Header/><soapenv:Body>"
         "<v1:ConsultarLoteEventos><v1:consulta><eSocial xmlns=\"http://www.esocial.gov.br/"
         "schema/lote/eventos/envio/consulta/retornoProcessamento/v1_0_0\"><consultaLoteEventos>"
         "<protocoloEnvio>" +
         protocol +
         "</protocoloEnvio></consultaLoteEventos></eSocial></v1:consulta>"
         "</v1:ConsultarLoteEventos></soapenv:Body></soapenv:Envelope>";
}

// Returns "" for unparseable SOAP or for a missing result. The send result is searched for before
// the query result.
std::string ResultDocument(const std::string& soap) {
  Doc doc = Parse(soap);
  if (!doc) return "";
  for (const char* name : {"EnviarLoteEventosResult", "ConsultarLoteEventosResult"}) {
    std::vector<xmlNode*> found = Find(doc.get(), name);
    if (found.empty()) continue;
    // The result can hold its document as child elements, which are then serialized on their own.
    if (xmlNode* element = FirstElement(found.front())) return Standalone(element);
    // Otherwise the result holds the document as escaped text, which is parsed a second time; if
    // that text is malformed, "" comes back.
    std::string escaped = Text(found.front());
    Doc inner = Parse(escaped);
    return inner ? Standalone(xmlDocGetRootElement(inner.get())) : "";
  }
  return "";
}

// The XSD path is relative to the schemas folder, and the schema is loaded again on every call.
// Input that is not well-formed, or a schema that does not load, each give a single error line.
std::vector<std::string> SchemaErrors(const std::string& xml, const std::string& xsd) {
  std::vector<std::string> errors;
  Doc doc = Parse(xml);
  if (!doc) return {"not well-formed"};
  auto path = kvtest::SchemasDir() / xsd;
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.c_str());
  xmlSchemaPtr schema = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  if (!schema) return {"schema " + xsd + " not loaded"};
  xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidStructuredErrors(valid, reinterpret_cast<xmlStructuredErrorFunc>(CollectError),
                                    &errors);
  // A failed validation that produced no messages still yields one "invalid" entry, so an empty
  // vector always means the document is valid.
  if (xmlSchemaValidateDoc(valid, doc.get()) != 0 && errors.empty()) errors.push_back("invalid");
  xmlSchemaFreeValidCtxt(valid);
  xmlSchemaFree(schema);
  return errors;
}

// Collects the text of every element with this local name, in document order; unparseable input
// gives an empty list.
std::vector<std::string> Texts(const std::string& xml, const std::string& local_name) {
  std::vector<std::string> texts;
  Doc doc = Parse(xml);
  if (!doc) return texts;
  for (xmlNode* node : Find(doc.get(), local_name)) texts.push_back(Text(node));
  return texts;
}

std::string FirstText(const std::string& xml, const std::string& local_name) {
  auto texts = Texts(xml, local_name);
  // Returns "" both when nothing matches and when the first match is empty.
  return texts.empty() ? "" : texts.front();
}

namespace {

// For each matching element, pairs the value of `attribute` ("" when the attribute is absent) with
// the serialized element, or with its first child element when `child` is set.
std::vector<std::pair<std::string, std::string>> Pick(const std::string& xml,
                                                      const std::string& local_name,
                                                      const std::string& attribute, bool child) {
  std::vector<std::pair<std::string, std::string>> found;
  Doc doc = Parse(xml);
  if (!doc) return found;
  for (xmlNode* node : Find(doc.get(), local_name)) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(attribute.c_str()));
    xmlNode* element = child ? FirstElement(node) : node;
    found.emplace_back(value ? reinterpret_cast<const char*>(value) : "",
                       element ? Standalone(element) : "");
    xmlFree(value);
  }
  return found;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Elements(const std::string& xml,
                                                          const std::string& local_name,
                                                          const std::string& attribute) {
  return Pick(xml, local_name, attribute, false);
}

std::vector<std::pair<std::string, std::string>> Embedded(const std::string& xml,
                                                          const std::string& local_name,
                                                          const std::string& attribute) {
  return Pick(xml, local_name, attribute, true);
}

// Verifies against the given CA. Any `runtime_error` raised by `RunCommand`, such as a failed
// verification, comes back as false.
bool VerifiedByXmlsec1(const std::string& xml, const std::filesystem::path& ca,
                       const std::filesystem::path& work) {
  auto file = UniqueFile(work, "verify");
  Write(file, xml);
  try {
    kvtest::RunCommand("xmlsec1 --verify --trusted-pem '" + ca.string() + "' '" + file.string() +
                       "'");
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace simtest
