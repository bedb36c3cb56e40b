/*
 * Helpers shared by the remuneration and payment builders: they find a worker in FUNCIONA or
 * FOCADAUT, derive the event's worker and history key from the staging rows, and build the send
 * row's description and Id sequence. They also find a worker without bond's payments for a month
 * and check a row's payroll item against EVENTOS. Several helpers only move a table's cursor with
 * Locate and others only read the current row, so the finder must run first: NomeTrabalhador and
 * the matricula read what LocalizaTrabalhador found, and IncidenciaIRRF reads what LocalizaRubrica
 * found. Problems become lines through ChecaCampoObrigatorio, not exceptions.
 */
#include "app/builders/folha_comum.h"

#include "app/core/funcoes_esocial.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

// The flag chooses both the table and its key column; only the cursor moves.
bool LocalizaTrabalhador(TApoioConstrucao& ap, bool empregado, const std::string& codigo) {
  TDMeSocial& dm = ap.DM();
  return empregado ? dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)})
                   : dm.adst_FOCADAUT().Locate({"CODCAD_AUT"}, {xbase::TValue(codigo)});
}

TTrabalhadorDoEvento TrabalhadorDoEvento(const TChaveRegistro& chave, xbase::TQuery& linhas) {
  auto texto = [&](const char* campo) { return TrimText(linhas.FieldByName(campo).AsString()); };
  // The key's code is trimmed before it is compared with the trimmed CODTRAB of the rows.
  TTrabalhadorDoEvento t{chave.tipoTrabalhador, TrimText(chave.codigo)};
  linhas.First();
  if (t.codigo.empty()) {
    // No code in the key: the first row gives both type and code; with no rows the key's values
    // stay as they are.
    if (!linhas.Eof()) t = {texto("TP_TRAB"), texto("CODTRAB")};
  } else if (t.tipo.empty()) {
    // A code without a type takes the TP_TRAB of the first row with that code; if none matches,
    // the type stays blank and the worker counts as one without bond.
    for (; !linhas.Eof(); linhas.Next()) {
      if (texto("CODTRAB") != t.codigo) continue;
      t.tipo = texto("TP_TRAB");
      break;
    }
    // The scan leaves the cursor on the match or past the end, so this rewinds for the callers.
    linhas.First();
  }
  return t;
}

TChaveRegistro RegistroDoEvento(const TChaveRegistro& chave, const TTrabalhadorDoEvento& t,
                                TLeitor& primeira, bool comApuracao) {
  TChaveRegistro registro = chave;
  registro.tipoTrabalhador = t.tipo;
  registro.codigo = t.codigo;
  // The first row fills only what the key leaves blank; a key's own period or indicator is kept.
  if (TrimText(registro.periodo).empty()) registro.periodo = primeira.TextoAparado("PERAPUR");
  if (!comApuracao)
    registro.indApuracao.clear();
  else if (TrimText(registro.indApuracao).empty())
    registro.indApuracao = primeira.TextoAparado("INDAPUR");
  return registro;
}

TRegistroConstruido RegistroDaFolha(const TChaveRegistro& registro, const std::string& rotulo,
                                    const std::string& nome, int largura) {
  const bool empregado = registro.tipoTrabalhador == "F";
  const std::string periodo = registro.PeriodoDoEvento();
  return {rotulo + ":" + registro.codigo + " " + Esquerda(nome, largura),
          registro.codigo,
          SequencialTrabalhador(registro.codigo, empregado),
          registro.TipoRegTrabalhador(),
          rotulo + " " + periodo,
          periodo};
}

TVinculoDaLinha VinculoDaLinha(TApoioConstrucao& ap, TLeitor& linha) {
  TVinculoDaLinha v;
  // Only "F" is an employee; any other TP_TRAB, blank included, is a worker without bond.
  v.empregado = linha.TextoAparado("TP_TRAB") == "F";
  v.codigo = linha.TextoAparado("CODTRAB");
  // A blank code is not looked up, so achou is false without a search.
  v.achou = !v.codigo.empty() && LocalizaTrabalhador(ap, v.empregado, v.codigo);
  if (v.achou && v.empregado)
    v.matricula = TLeitor(ap, ap.DM().adst_FUNCIONARIOS()).TextoAparado("CD_ESOCIAL");
  return v;
}

std::string NomeTrabalhador(TApoioConstrucao& ap, bool empregado) {
  // No search: it reads whichever row the table's cursor is on.
  return empregado ? TLeitor(ap, ap.DM().adst_FUNCIONARIOS()).Texto("NOME_FUN")
                   : TLeitor(ap, ap.DM().adst_FOCADAUT()).Texto("NOME_AUT");
}

void TrabalhadorNaoEncontrado(TApoioConstrucao& ap, bool empregado, const std::string& codigo) {
  ap.ChecaCampoObrigatorio("Trabalhador ", "",
                           codigo + " não encontrado em " + (empregado ? "FUNCIONA" : "FOCADAUT"));
}

void ChecaCadastrosSemVinculo(TApoioConstrucao& ap) {
  TLeitor trabalhador(ap, ap.DM().adst_FOCADAUT());
  const std::string funcao = trabalhador.TextoAparado("CODFUN_AUT");
  // A worker without a function has nothing to check.
  if (funcao.empty()) return;
  if (!ap.DM().adst_FUNCAO().Locate({"COD_FUNC"}, {xbase::TValue(funcao)}))
    ap.ChecaCampoObrigatorio("Função ", "", funcao);
}

int SequencialTrabalhador(const std::string& codigo, bool empregado) {
  const std::string digitos = TrimText(codigo);
  // At most five digits, all of them numeric, so std::stoi cannot fail or overflow.
  if (digitos.empty() || digitos.size() > 5 ||
      digitos.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  const int numero = std::stoi(digitos);
  if (empregado) return numero;
  constexpr int kDeslocamentoSemVinculo = 80000;
  // 99999 - 80000 = 19999: code "123" gives 80123, and "20000" would give 100000, so it gives 0.
  return numero <= 99999 - kDeslocamentoSemVinculo ? kDeslocamentoSemVinculo + numero : 0;
}

bool LocalizaPagamentoSemVinculo(TApoioConstrucao& ap, const std::string& codigo,
                                 const std::string& periodo) {
  xbase::TTable& pagamentos = ap.DM().adst_FOAUTONOMO();
  // Without the payment date no row can be told to be the period's.
  if (!pagamentos.HasField("DATA_PAG")) return false;
  if (!pagamentos.Locate({"CODAUT_AUT"}, {xbase::TValue(codigo)})) return false;
  // The table runs in code order: the worker's payments are together.
  for (; !pagamentos.Eof(); pagamentos.Next()) {
    // The first row with another code ends the worker's run of rows.
    if (TrimText(pagamentos.FieldByName("CODAUT_AUT").AsString()) != codigo) break;
    const TDateTime pago = pagamentos.FieldByName("DATA_PAG").AsDateTime();
    // A zero date is skipped; the rest match when their "yyyy-mm" text equals periodo exactly.
    if (pago.value > 0 && FormatDateMask(pago, "yyyy-mm") == periodo) return true;
  }
  return false;
}

TPagamentoSemVinculo PagamentoSemVinculo(TLeitor& pagamento) {
  // A blank or non-numeric CODIGO_AUT becomes 0, and blank amounts become 0.
  return {pagamento.Inteiro("CODIGO_AUT").value_or(0), pagamento.TextoAparado("SECAO_AUT"),
          pagamento.NumeroOuZero("VRSAL_AUT"), pagamento.NumeroOuZero("VR_GPS")};
}

std::vector<TPagamentoSemVinculo> PagamentosSemVinculoDoMes(TApoioConstrucao& ap,
                                                            const std::string& codigo,
                                                            const std::string& mes) {
  std::vector<TPagamentoSemVinculo> pagos;
  if (!ap.DM().adst_FOAUTONOMO().HasField("DATA_PAG")) return pagos;
  // The catalog query selects the worker's rows through the xCodigo parameter; the month is
  // filtered here in code.
  auto pagamentos = ap.DM().NovaConsultaDoCatalogo("adsq_FOAUTONO_Pagamentos");
  pagamentos->ParamByName("xCodigo") = xbase::TValue(codigo);
  pagamentos->Open();
  TLeitor pg(ap, *pagamentos, "FOAUTONO");
  for (pagamentos->First(); !pagamentos->Eof(); pagamentos->Next()) {
    const TDateTime data = pg.Data("DATA_PAG");
    if (data.value > 0 && FormatDateMask(data, "yyyy-mm") == mes)
      pagos.push_back(PagamentoSemVinculo(pg));
  }
  return pagos;
}

std::optional<std::string> LocalizaRubrica(TApoioConstrucao& ap, TLeitor& item,
                                           const std::string& trabalhador) {
  const std::optional<int64_t> codigo = item.Inteiro("CODIGO_EVE");
  // A blank code is reported here; a non-numeric one returns nullopt with no line from this
  // function.
  if (!codigo) {
    if (item.Vazio("CODIGO_EVE"))
      ap.ChecaCampoObrigatorio(item.Nome() + ".CODIGO_EVE", "",
                               " não informado, trabalhador " + trabalhador);
    return std::nullopt;
  }
  // Pads to three digits: code 7 becomes "007", which is the text EVENTOS is searched with.
  const std::string tres = FormataNumeroZeros(static_cast<double>(*codigo), 3, 0);
  // On success EVENTOS is left on the item's row, which IncidenciaIRRF reads.
  if (ap.DM().adst_EVENTOS().Locate({"CODIGO_EVE"}, {xbase::TValue(tres)})) return tres;
  ap.ChecaCampoObrigatorio("Rubrica", "",
                           tres + " não cadastrada em EVENTOS, trabalhador " + trabalhador);
  return std::nullopt;
}

void FimDasLinhas(xbase::TQuery& q) {
  // An inactive query is left as it is.
  if (!q.Active()) return;
  while (!q.Eof()) q.Next();
}

int IncidenciaIRRF(TApoioConstrucao& ap, const std::string& mensagem) {
  // Reads the current EVENTOS row, so LocalizaRubrica must have found the item first.
  TLeitor evento(ap, ap.DM().adst_EVENTOS());
  if (evento.Vazio("CODINCIRRF")) {
    ap.ChecaCampoObrigatorio("codIncIRRF ", "", mensagem + evento.TextoAparado("CODIGO_EVE"));
    return 0;
  }
  // A filled but non-numeric CODINCIRRF also reads 0, with no line from here.
  return static_cast<int>(evento.Inteiro("CODINCIRRF").value_or(0));
}
