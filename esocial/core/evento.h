#pragma once
// TeSocialEvento: the base of every eSocial event object. It owns the event's
// XML writer and the writers of the XML groups that many events share; each
// event's GerarXML writes its own body around them.
//
// The owning component (TVrexeSocial, through IComponenteeSocial) gives the layout version, the
// employer kind, the schema folder and the security facade. An event made without one (null owner)
// can only write: GerarXML leaves the unsigned document in XML() and signs and validates nothing;
// writer tests use that, with the layout and employer kind set on the event itself.
//
// Group writers follow one set of rules: fields in the layout's order; an
// optional group is left out entirely when its condition fails; a repeated
// group writes every item of its list and, when the list is longer than the
// layout allows, records one occurrence alert in the writer without cutting
// the list (GerarGrupoRepetido). Writers that take a group name close
// "/" + that name. Layout switches compare VersaoDF in the order
// ve02_04_01 < ve02_04_02 < ve02_05_00.

#include <functional>
#include <string>
#include <string_view>

#include "esocial/core/common.h"
#include "esocial/core/componente_esocial.h"
#include "esocial/core/event_types.h"
#include "foundation/util/date_time.h"
#include "foundation/util/file_utils.h"
#include "foundation/xml/gerador.h"

// The file an event is saved to: `CaminhoArquivo` with its extension replaced by ".xml".
std::string NomeDoArquivoDoEvento(const std::string& CaminhoArquivo);
// The text of an event's file: its XML with every line break (CR LF, LF or CR) made CR LF
// and a final one (a signed event has none inside: it is written as it is, with the final
// one); empty for an empty XML.
std::string TextoDoArquivoDoEvento(const std::string& xml);

// The filter of a repeated group that writes every item.
struct TodosOsItens {
  template <class Item>
  bool operator()(const Item&) const {
    return true;
  }
};

class TeSocialEvento : public TeSocial {
 public:
  // `AVrexeSocial` is the owning component (not owned; may be null).
  explicit TeSocialEvento(IComponenteeSocial* AVrexeSocial);
  ~TeSocialEvento() override;
  TeSocialEvento(const TeSocialEvento&) = delete;
  TeSocialEvento& operator=(const TeSocialEvento&) = delete;

  // Writes, signs and validates the event; true when the writer's output is
  // not empty.
  virtual bool GerarXML() = 0;

  // --- Document, Id and finished XML (evento_documento.cpp)

  // The 36-character event Id: "ID", "1" for a 14-character number else "2",
  // 14 digits of the employer, the emission date-time as yyyymmddhhnnss and a
  // 5-digit sequence (random when `sequencial` is 0). An Id that already has
  // 36 characters is returned unchanged: an event keeps the Id it was sent
  // under.
  std::string GerarChaveEsocial(TDateTime emissao, const std::string& CNPJF, int sequencial);
  // The XML declaration and the opening eSocial element in the namespace of
  // `root` for this event's layout, which also becomes the facade's
  // NameSpaceURI.
  void AbrirDocumentoeSocial(const std::string& root);
  void FecharDocumentoeSocial();
  // The namespace written by AbrirDocumentoeSocial.
  static std::string NamespaceEvento(const std::string& root, TVersaoeSocial versao);

  // The finished, signed event document (UTF-8, as signed: its UTF-8 XML
  // declaration stays; the lot removes it).
  const std::string& XML() const { return FXML; }
  // A signed text is only stored. An unsigned event document (text from
  // outside) is signed, its Id read into Id and validated against its schema;
  // a text that is no eSocial event raises EVrexeSocialException and leaves
  // XML() as it was.
  void SetXML(const std::string& value);
  // Writes XML() to `CaminhoArquivo` with its extension replaced by ".xml",
  // lines ended by CR LF, in UTF-8 as signed (no byte-order mark). An
  // existing file is replaced.
  void SaveToFile(const std::string& CaminhoArquivo) const;
  // The same into a batch of files, written when the batch is committed.
  void SaveToFile(const std::string& CaminhoArquivo, TFileBatch& lote) const;
  const std::string& XMLAssinado() const { return FXMLAssinado; }
  const std::string& ErroValidacao() const { return FErroValidacao; }
  const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }

  // Signs `XMLEvento` (given a UTF-8 declaration when it has none) with the
  // component's facade: document element "eSocial", signed element
  // `NomeEvento`, Id attribute "ID" (an enveloped signature over the whole
  // document). Needs an SHA-256-capable crypt provider (cryOpenSSL or
  // cryWinCrypt) and signer (xsXmlSec or xsLibXml2), else raises
  // EVrexeSocialException before signing. Keeps the signed text in
  // XMLAssinado() and returns it without a standalone or a bare XML
  // declaration.
  virtual std::string Assinar(const std::string& XMLEvento, const std::string& NomeEvento);
  // Validates XMLAssinado() against PathSchemas + XSD base name + "-v" +
  // configured layout + ".xsd". On failure sets ErroValidacao ("Falha na
  // validação dos dados do evento: " + schema name + CR LF, then the writer's
  // alert lines, each ended by CR LF) and ErroValidacaoCompleto (that + CR LF
  // + the validator's message) and raises EVrexeSocialException with the
  // complete text when Geral.ExibirErroSchema, else the short one. Success
  // changes nothing.
  virtual void Validar(TeSocialSchema Schema);

  // Sources of the emission time and of the random sequence of new Ids;
  // replaceable so Ids can be reproduced. Without Relogio the emission time is
  // the component's clock (TVrexDFe::Agora), or the system clock without one.
  std::function<TDateTime()> Relogio;
  std::function<int()> Aleatorio;  // 0..99998; empty means the process-wide generator

  TGerador& Gerador() { return FGerador; }
  const TGerador& Gerador() const { return FGerador; }
  IComponenteeSocial* VrexeSocial() const { return FVrexeSocial; }
  // Layout version this event is written in.
  TVersaoeSocial VersaoDF() const { return FVersaoDF; }
  void SetVersaoDF(TVersaoeSocial value) { FVersaoDF = value; }

  // Identification groups. The ideEvento writers write into the enclosing
  // group when `GeraGrupo` is false; `GeraRetif` adds indRetif (and nrRecibo
  // for a rectification).
  void GerarIdeEvento(const TIdeEvento& pEvt, bool GeraGrupo = true);
  void GerarIdeEvento2(const TIdeEvento2& pEvt, bool GeraGrupo = true, bool GeraRetif = true);
  void GerarIdeEvento3(const TIdeEvento3& pEvt, bool IndRetif = true);
  void GerarIdeEvento4(const TIdeEvento4& pEvt);
  // nrInsc is the 8-digit root, or the whole number for the employer kinds
  // identified by it (see TipoEmpregador).
  void GerarIdeEmpregador(const TIdeEmpregador& pEmp);
  void GerarIdeTrabalhador(const TideTrabalhador& pIdeTrab, bool GeraGrupo = true);
  void GerarIdeTrabalhador2(const TideTrabalhador2& pIdeTrab, bool GeraGrupo = true);
  // nisTrab is mandatory unless the category has none (901, 903, 904) or
  // `NisOpcional` is set: the schemas of the health and safety events
  // (S-2220, S-2240, S-2241) take any bond without it, an intern's say.
  void GerarIdeVinculo(const TIdeVinculo& pIdeVinculo, bool NisOpcional = false);
  void GerarIdeFolhaPagto(const TIdeFolhaPagto& pIdeFolhaPagto);

  // Table-event framing: "inclusao", "alteracao" or "exclusao".
  void AbrirGrupoModoLancamento(TModoLancamento pModo);
  void FecharGrupoModoLancamento(TModoLancamento pModo);
  // `GroupName` is "idePeriodo" or "novaValidade".
  void GerarIdePeriodo(const TIdePeriodo& pIdePeriodo, const std::string& GroupName = "idePeriodo");

  // Processes and rates.
  void GerarProcesso(const std::string& GroupName, const TProcesso& pProcesso);
  void GerarProcAdmJudRat(const TProcAdmJudRat& pProcAdmJudRat);
  void GerarProcAdmJudFap(const TProcAdmJudFap& pProcAdmJudFap);
  void GerarAliqGilRat(const TIdeEmpregador& pEmp, TAliqGilRat& pAliqRat,
                       const std::string& GroupName);
  // codSusp is written as its number; an unset one (0) is left out from
  // layout 2.4.02 on, where it is optional.
  void GerarProcJudTrab(const TProcJudTrabCollection& pProcJudTrab, bool GeraTpTrib = true);

  // Payroll, termination and health-plan groups. `GroupName` of
  // GerarItensRemun: "itensRemun", "detVerbas", "infoPgtoParc", "retPgtoTot".
  void GerarItensRemun(const TRubricaCollection& objItensRemun,
                       const std::string& GroupName = "itensRemun");
  void GerarIdeEstabLot(TideEstabLotCollection& pIdeEstabLot);
  void GerarInfoSaudeColet(const TInfoSaudeColet& objInfoSaudeColet);
  void GerarDetOper(const TDetOperCollection& objDetOper);
  void GerarDetPlano(const TDetPlanoCollection& objDetPlano);
  void GerarInfoAgNocivo(const TInfoAgNocivo& pInfoAgNocivo);
  void GerarInfoSimples(const TinfoSimples& obj);
  void GerarInfoMV(const TInfoMV& pInfoMV);
  void GerarRemunOutrEmpr(const TRemunOutrEmprCollection& objRemunOutrEmpr);
  void GerarPenAlim(const TPensaoAlimCollection& objPenAlim,
                    const std::string& GroupName = "penAlim");
  void GerarNfs(const TNfsColecao& pNfs);
  void GerarQuarentena(const TQuarentena& obj);
  void GerarIdeRespInf(const TIdeRespInf& obj);
  void GerarEmitente(const TEmitente& objEmitente);
  void GerarIdePais(const TIdePais& obj);
  void GerarEndExt(const TEndExt& obj);

  // Worker groups. `Tipo` says which event is written: 1 S-2205
  // ("dadosTrabalhador"), 2 S-2200 ("trabalhador"), 3 S-2300 ("trabalhador",
  // with the worker's category code `CodCateg`; 0 for the other kinds).
  void GerarTrabalhador(const TTrabalhador& pTrabalhador, const std::string& GroupName,
                        int CodCateg, int Tipo);
  void GerarNascimento(const TNascimento& pNasc, const std::string& GroupName = "nascimento");
  void GerarDocumentos(const TDocumentos& pDocumentos);
  void GerarCTPS(const TCTPS& pCTPS);
  void GerarRIC(const TRIC& pRic);
  void GerarRG(const TRG& pRg);
  void GerarRNE(const TRNE& pRne);
  void GerarOC(const TOC& pOc);
  void GerarCNH(const TCNH& pCnh);
  // The foreign address when `pExterior`, else the Brazilian one.
  void GerarEndereco(const TEndereco& pEndereco, bool pExterior = false);
  void GerarBrasil(const TBrasil& pBrasil, const std::string& GroupName = "brasil");
  void GerarExterior(const TExterior& pExterior);
  void GerarTrabEstrangeiro(const TTrabEstrangeiro& pTrabEstrangeiro);
  void GerarInfoDeficiencia(const TInfoDeficiencia& pInfoDeficiencia, int Tipo);
  void GerarDependente(const TDependenteCollection& pDependente);
  void GerarAposentadoria(const TAposentadoria& pAposentadoria);
  void GerarContato(const TContatoTrabalhador& pContato);

  // Bond and contract groups. `Tipo`: 2 S-2200, 3 S-2206; 1 is handled like
  // 2 except where a writer names it.
  void GerarVinculo(const TVinculo& pVinculo, int Tipo);
  void GerarInfoRegimeTrab(const TInfoRegimeTrab& pInfoRegimeTrab);
  void GerarInfoCeletista(const TInfoCeletista& pInfoCeletista);
  void GerarFGTS(const TFGTS& pFgts);
  void GerarTrabTemporario(const TTrabTemporario& pTrabTemporario);
  void GerarIdeTomadorServ(const TIdeTomadorServ& pIdeTomadorServ);
  void GerarIdeEstabVinc(const TIdeEstabVinc& pIdeEstabVinc);
  void GerarIdeTrabSubstituido(const TIdeTrabSubstituidoCollection& pIdeTrabSubstituido);
  void GerarAprend(const TAprend& pAprend);
  void GerarInfoEstatutario(const TInfoEstatutario& pInfoEstatutario);
  void GerarInfoDecJud(const TInfoDecJud& pInfoDecJud);
  // horContratual only when the regime's working time is
  // rjSubmetidosHorarioTrabalho.
  void GerarInfoContrato(const TInfoContrato& pInfoContrato, int Tipo,
                         const TInfoRegimeTrab& pInfoRegimeTrab);
  void GerarRemuneracao(const TRemuneracao& pRemuneracao);
  void GerarDuracao(const TDuracao& pDuracao, int Tipo);
  void GerarLocalTrabalho(const TLocalTrabalho& pLocalTrabalho);
  void GerarLocalTrabGeral(const TLocalTrabGeral& pLocalTrabGeral);
  void GerarLocalTrabDom(const TLocalTrabDom& pLocalTrabDom);
  void GerarLocalTrabInterm(const TBrasil& pLocalTrabInterm);
  void GerarHorContratual(const THorContratual& pHorContratual);
  void GerarHorario(const THorarioCollection& pHorario);
  void GerarFiliacaoSindical(const TFiliacaoSindical& pFiliacaoSindical);
  void GerarAlvaraJudicial(const TAlvaraJudicial& pAlvaraJudicial);
  void GerarObservacoes(const TObservacoesCollection& pObservacoes);
  void GerarSucessaoVinc(const TSucessaoVinc& pSucessaoVinc);
  void GerarTransfDom(const TtransfDom& pTransfDom);
  void GerarMudancaCPF(const TMudancaCPF& pMudancaCPF);
  void GerarAfastamento(const TAfastamento& pAfastamento);
  void GerarDesligamento(const TDesligamento& pDesligamento);

 protected:
  // The generation recipe every event's GerarXML runs: the writer starts
  // empty, layout version from the configuration (Geral.VersaoDF), a new Id
  // from the clock, the employer number and Sequencial, the document header,
  // the root element with its Id, `corpo` (identification groups and the
  // event's body), the closing tags, then signing, storing and validation
  // against the event's schema (without a component: the unsigned document is
  // stored, nothing is signed or validated). Any failure is raised again as
  // "ID: " + Id + CR LF + " " + the message ("ID: " left out when `prefixoId`
  // is false). True when the writer produced text.
  bool GerarEventoXML(TTipoEvento tipo, const TIdeEmpregador& ideEmpregador,
                      const std::function<void()>& corpo, bool prefixoId = true);

  // The employer kind: Geral.TipoEmpregador of the component; FTipoEmpregador
  // for an event without one.
  virtual TEmpregador TipoEmpregador() const;

  // Writes one `grupo` per item of `lista`, in order, with `campos(item)`
  // inside; items that `incluir` rejects are skipped but still counted. When
  // the list holds more than `maximo` items, records the occurrence alert
  // (see AlertarOcorrencias). The list is never cut.
  template <class Lista, class Campos, class Filtro = TodosOsItens>
  void GerarGrupoRepetido(Lista& lista, std::string_view grupo, int maximo,
                          std::string_view descricao, Campos campos, Filtro incluir = {});
  // The alert of a repeated group longer than `maximo`: "Número de
  // ocorrências maior que o máximo permitido - Máximo " + maximo.
  void AlertarOcorrencias(int quantidade, std::string_view grupo, int maximo,
                          std::string_view descricao);

  IComponenteeSocial* FVrexeSocial;
  std::string FXMLAssinado;
  std::string FErroValidacao;
  std::string FErroValidacaoCompleto;
  std::string FXML;
  TGerador FGerador;
  TVersaoeSocial FVersaoDF{};
  TEmpregador FTipoEmpregador{};

 private:
  // The owning component; raises when there is none.
  IComponenteeSocial& Componente() const;
  TDateTime Emissao() const;
};

template <class Lista, class Campos, class Filtro>
void TeSocialEvento::GerarGrupoRepetido(Lista& lista, std::string_view grupo, int maximo,
                                        std::string_view descricao, Campos campos, Filtro incluir) {
  const std::string fecha = "/" + std::string(grupo);
  for (auto& item : lista) {
    if (!incluir(item)) continue;
    FGerador.wGrupo(grupo);
    campos(item);
    FGerador.wGrupo(fecha);
  }
  AlertarOcorrencias(lista.Count(), grupo, maximo, descricao);
}
