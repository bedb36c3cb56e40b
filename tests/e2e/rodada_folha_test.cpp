// End to end from the payroll tables, as a user runs the program: a company
// written by the sample-company tool, the application core over it and the
// local eSocial simulator over HTTPS with the client certificate. Each event
// kind is asked for as a user asks for it (its box ticked, or its record
// prepared as the payroll product's shortcut prepares it) and "Gerar Arquivos
// e Enviar" is pressed until nothing is due: the builders fill the events,
// which are signed, validated, sent in lots, queried and receipted. Then:
// every event that went on the wire has exactly one ES_HIST row with its
// receipt; every receipted payroll record's CDES_REG names its row (read with
// python3-dbf); the history's indexes dump in order with the Perl index_dump;
// every captured lot and the first event of each kind in it pass xmllint
// against the official XSDs and xmlsec1; and one more run of each kind finds
// nothing due.
//
// To add a kind, add one row to kTipos below. S-2200 goes once for every
// active employee; S-2190 (its receipt kept in REG_PRELIM, which the
// admission then sends), S-2205 and S-2206 once, by their shortcuts.
//
// KVESOCIAL_E2E_SEED and KVESOCIAL_E2E_EMPLOYEES choose the company (small
// defaults otherwise; any size from 9 employees, the first with a dismissal,
// up to the tool's limit: a kind is pressed until nothing is due, one
// admission a press); KVESOCIAL_E2E_PARTS_COLUMNS=1
// writes it with the payroll product's columns only (no column this program
// added, the history without its event Ids): every kind then goes as well,
// from what the payroll product keeps (the end of a worker without bond, which
// its register does not keep, is the day it is sent, and the wait window says
// so); with ESOCIAL_SIMULATOR_CAPTURE the requests stay in a folder of this
// run under it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

#include "app/core/atalhos_registro.h"
#include "app/stages/pagina_geracao.h"
#include "esocial/core/event_types.h"
#include "foundation/util/date_utils.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/captura.h"
#include "tests/support/files.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"
#include "tests/support/test_certificates.h"

namespace {

namespace fs = std::filesystem;

class RodadaDaFolha;

// How often a kind's button is pressed.
enum class TVezes {
  AteNadaDevido,  // until a run finds nothing due; one more run then builds nothing
  UmaVez,         // one run (a record prepared by its shortcut, a period event)
};

// One event kind of the run.
struct TTipoRodada {
  const char* evento;            // the history's EVENTO ("S-1010")
  void (*pede)(RodadaDaFolha&);  // ticks its box or prepares its record
  TVezes vezes;
  const char* tabela = nullptr;  // payroll table whose CDES_REG keeps the receipt's row
  const char* chave = nullptr;   // its column holding the history's REGISTRO
  // One lot carries several events whose Ids' tails do not tell their records
  // apart (the processes draw their sequence; item 001 is the tail of item
  // 1001): on a history without event Ids only the lot's own record of its
  // Ids can tell their receipts apart.
  bool idsSemChave = false;
  // The end of a worker without bond: on a register without its end date the
  // event goes with the day it is sent, and the wait window says which.
  bool terminoNoEnvio = false;
};

// The lot's record of its events' Ids matches the receipts of a history
// without the Id column: the receipts of the kinds above are checked on such
// a history as on any other.
constexpr bool kRecibosPorIdsDoLote = true;

// KVESOCIAL_E2E_PARTS_COLUMNS=1: the company's tables hold the payroll
// product's columns only.
bool SoColunasDasPartes() {
  const char* partes = std::getenv("KVESOCIAL_E2E_PARTS_COLUMNS");
  return partes && std::string(partes) == "1";
}

class RodadaDaFolha : public testing::Test {
 public:
  TfrmeSocial& frm() { return r->frm(); }
  TDMeSocial& dm() { return r->dm(); }

  // The single-record mode armed with a shortcut's record, as its
  // preparation arms it: its code, selection and key.
  void Arma(int codigo, const std::string& selecao) {
    frm().Modo().iAtalho = codigo;
    frm().Modo().mSelecao1 = selecao;
    frm().Modo().registroArmado =
        TRegistroArmado{.atalho = codigo,
                        .selecao = selecao,
                        .chave = TChaveRegistro{*AtalhoRegistro(codigo)->construtor, selecao}};
  }

  // The record of a shortcut, prepared as the shortcut selection leaves it:
  // the register on the row, the single-record mode on, the periodic group.
  void Atalho(int codigo, xbase::TTable& registro, int noReg) {
    ASSERT_TRUE(registro.Locate({"NO_REG"}, {xbase::TValue(int64_t{noReg})}))
        << "atalho " << codigo << ": NO_REG " << noReg;
    Arma(codigo, std::to_string(noReg));
    frm().rdgGrupo.ItemIndex = 2;
  }

  // An employee prepared as the shortcut selection leaves it (employee
  // table and query on the record, single-record mode, the non-periodic group).
  void AtalhoFuncionario(int codigo, const std::string& funcionario) {
    ASSERT_TRUE(dm().adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(funcionario)}))
        << "atalho " << codigo << ": " << funcionario;
    xbase::TQuery& consulta = dm().adsq_FUNCIONARIOS();
    consulta.Close();
    consulta.Open();
    ASSERT_TRUE(consulta.Locate({"CODIGO_FUN"}, {xbase::TValue(funcionario)}));
    Arma(codigo, funcionario);
    frm().rdgGrupo.ItemIndex = 1;
  }

  // The next active employee without a receipted admission, in code order as
  // the batch stage walks them, prepared as shortcut 8; none when all are in.
  void AdmissaoDevida() {
    xbase::TTable& f = dm().adst_FUNCIONARIOS();
    for (f.First(); !f.Eof(); f.Next()) {
      const std::string codigo = f.FieldByName("CODIGO_FUN").AsString();
      if (f.FieldByName("CDES_REG").AsInteger() == 0 &&
          f.FieldByName("SITUAC_FUN").AsString() != "D")
        return AtalhoFuncionario(8, codigo);
    }
  }

  // The same for a record found by a text key (a leave, a dismissal, a
  // worker without bond); the builder sets its own batch group.
  void Atalho(int codigo, xbase::TTable& registro, const char* campo, const char* chave) {
    ASSERT_TRUE(registro.Locate({campo}, {xbase::TValue(chave)}))
        << "atalho " << codigo << ": " << campo << " " << chave;
    Arma(codigo, chave);
  }

  // The exclusion page filled to exclude the last receipted event of a kind
  // ("S1300" as the page lists it).
  void Exclusao(const std::string& item, const std::string& evento) {
    const auto& itens = frm().cbEvento.Items;
    const auto it = std::find(itens.begin(), itens.end(), item);
    ASSERT_NE(it, itens.end()) << item;
    frm().cbEvento.ItemIndex = static_cast<int>(it - itens.begin());
    std::string recibo;
    xbase::TTable& h = dm().adst_ES_HIST();
    for (h.First(); !h.Eof(); h.Next()) {
      if (h.FieldByName("EVENTO").AsString() == evento)
        recibo = h.FieldByName("NR_RECIBO").AsString();
    }
    ASSERT_FALSE(recibo.empty()) << "nenhum recibo de " << evento;
    frm().edRetificador.Text = recibo;
    frm().rdgOperacao.ItemIndex = 2;
    frm().cbS3000.Checked = true;
  }

 protected:
  void SetUp() override;
  void TearDown() override;

  // The kind's runs; the number of runs that sent a lot.
  int Roda(const TTipoRodada& tipo);
  // Unticks every box and leaves the single-record mode and the operation.
  void Desmarca();
  bool NadaDevido() const;

  fs::path capturas;
  std::unique_ptr<kvtest::TRodadaTeste> r;
  // Presses of one kind before the test gives up: more than the company has
  // records of any kind (one admission a press), whatever its size.
  int maximoDeVezes = 0;
};

template <TCheckBox TEstadoJanela::*Caixa>
void Marca(RodadaDaFolha& t) {
  (t.frm().*Caixa).Checked = true;
}

// The month's workers of the remuneration (S-1200) or payments (S-1210), as
// the batch stages open them, and the kind's box ticked.
template <bool Remuneracao>
void TrabalhadoresDoMes(RodadaDaFolha& t) {
  xbase::TQuery& grupos = Remuneracao ? t.dm().ADSq_ES1200CPFMes() : t.dm().ADSq_ES1210CPFMes();
  grupos.Close();
  grupos.ParamByName("xPeriodo") = t.frm().edt_MES_FOLHA.Text;
  grupos.ParamByName("xIndApur") = 1;
  grupos.Open();
  (Remuneracao ? t.frm().cbS1200 : t.frm().cbS1210).Checked = true;
}

// The kinds of the run, in the order a user sends them. Each row: the kind,
// how it is asked for, how often, and where its receipt is written back.
const TTipoRodada kTipos[] = {
    {"S-1000", Marca<&TfrmeSocial::cbS1000>, TVezes::AteNadaDevido, "ES_1000", "NO_REG"},
    {"S-1005", Marca<&TfrmeSocial::cbS1005>, TVezes::AteNadaDevido, "ES_1005", "NO_REG"},
    {"S-1010", Marca<&TfrmeSocial::cbS1010>, TVezes::AteNadaDevido, "EVENTOS", "CODIGO_EVE", true},
    {"S-1020", Marca<&TfrmeSocial::cbS1020>, TVezes::AteNadaDevido, "ES_1020", "NO_REG"},
    {"S-1030", Marca<&TfrmeSocial::cbS1030>, TVezes::AteNadaDevido, "FUNCAO", "COD_FUNC"},
    {"S-1050", Marca<&TfrmeSocial::cbS1050>, TVezes::AteNadaDevido, "FOTABESC", "COD_ESC"},
    {"S-1070", Marca<&TfrmeSocial::cbS1070>, TVezes::AteNadaDevido, "ES_PROCJ", "COD_REG", true},
    // Every worker of the month; the history tells them apart (no payroll
    // mark but the payments of workers without bond).
    {"S-1200", TrabalhadoresDoMes<true>, TVezes::AteNadaDevido},
    {"S-1210", TrabalhadoresDoMes<false>, TVezes::AteNadaDevido},
    {"S-1250", [](RodadaDaFolha& t) { t.Atalho(40, t.dm().adst_S1250(), 1); }, TVezes::UmaVez},
    {"S-1260", [](RodadaDaFolha& t) { t.Atalho(41, t.dm().adst_S1260(), 1); }, TVezes::UmaVez},
    {"S-1270", [](RodadaDaFolha& t) { t.Atalho(37, t.dm().adst_S1270(), 1); }, TVezes::UmaVez},
    {"S-1280", [](RodadaDaFolha& t) { t.Atalho(38, t.dm().adst_S1280(), 1); }, TVezes::UmaVez},
    {"S-1300", [](RodadaDaFolha& t) { t.Atalho(39, t.dm().adst_S1300(), 1); }, TVezes::UmaVez},
    {"S-1295", Marca<&TfrmeSocial::cbS1295>, TVezes::UmaVez},
    {"S-1299", Marca<&TfrmeSocial::cbS1299>, TVezes::UmaVez},
    {"S-1298", Marca<&TfrmeSocial::cbS1298>, TVezes::UmaVez},
    {"S-2190", [](RodadaDaFolha& t) { t.AtalhoFuncionario(20, "00001"); }, TVezes::UmaVez},
    {"S-2200", [](RodadaDaFolha& t) { t.AdmissaoDevida(); }, TVezes::AteNadaDevido, "FUNCIONA",
     "CODIGO_FUN"},
    {"S-2205", [](RodadaDaFolha& t) { t.AtalhoFuncionario(18, "00002"); }, TVezes::UmaVez},
    {"S-2206", [](RodadaDaFolha& t) { t.AtalhoFuncionario(21, "00001"); }, TVezes::UmaVez},
    // Worker events: a leave of an employee and one of a worker without bond,
    // the notice, a call, the reinstatement, the dismissal of the ninth
    // employee, and the start, change and end of workers without bond (the
    // second one left in the month).
    {"S-2230", [](RodadaDaFolha& t) { t.Atalho(23, t.dm().adst_FUNAFA(), "CODIGO_AFA", "000001"); },
     TVezes::UmaVez, "FUNAFA", "CODIGO_AFA"},
    {"S-2230", [](RodadaDaFolha& t) { t.Atalho(36, t.dm().adst_AUTAFA(), "CODIGO_AFA", "000001"); },
     TVezes::UmaVez},
    {"S-2250", [](RodadaDaFolha& t) { t.Atalho(22, t.dm().adst_FOAVISOP(), 1); }, TVezes::UmaVez},
    {"S-2260", [](RodadaDaFolha& t) { t.Atalho(31, t.dm().adst_S2260(), 1); }, TVezes::UmaVez},
    {"S-2298", [](RodadaDaFolha& t) { t.Atalho(32, t.dm().adst_S2298(), 1); }, TVezes::UmaVez},
    {"S-2299",
     [](RodadaDaFolha& t) {
       t.Atalho(24, t.dm().adst_FORECISA(), "CODFUN_REC", "00009");
       t.Atalho(24, t.dm().adst_FUNCIONARIOS(), "CODIGO_FUN", "00009");
     },
     TVezes::UmaVez, "FORECISA", "CODFUN_REC"},
    // Worker without bond 00002 (category 721): the shortcut of these three
    // refuses 00001's category 701.
    {"S-2300",
     [](RodadaDaFolha& t) { t.Atalho(28, t.dm().adst_FOCADAUT(), "CODCAD_AUT", "00002"); },
     TVezes::UmaVez, "FOCADAUT", "CODCAD_AUT"},
    {"S-2306",
     [](RodadaDaFolha& t) { t.Atalho(42, t.dm().adst_FOCADAUT(), "CODCAD_AUT", "00002"); },
     TVezes::UmaVez},
    {"S-2399",
     [](RodadaDaFolha& t) { t.Atalho(43, t.dm().adst_FOCADAUT(), "CODCAD_AUT", "00002"); },
     TVezes::UmaVez, nullptr, nullptr, false, true},
    {"S-3000", [](RodadaDaFolha& t) { t.Exclusao("S1300", "S-1300"); }, TVezes::UmaVez},
};

// The company's size: KVESOCIAL_E2E_EMPLOYEES, 9 (the first dismissed
// employee) unless given.
int Funcionarios() {
  const char* funcionarios = std::getenv("KVESOCIAL_E2E_EMPLOYEES");
  return funcionarios && *funcionarios ? std::atoi(funcionarios) : 9;
}

// The sample company's options: its seed and size from the environment.
std::string OpcoesEmpresa() {
  std::string opcoes = "--payroll-items 60";
  opcoes += " --employees " + std::to_string(Funcionarios());
  if (const char* semente = std::getenv("KVESOCIAL_E2E_SEED"); semente && *semente)
    opcoes += std::string(" --seed ") + semente;
  if (SoColunasDasPartes()) opcoes += " --parts-columns";
  return opcoes;
}

// The kind's receipts wait for the lot's record of Ids (kRecibosPorIdsDoLote).
bool ReciboPendente(const TTipoRodada& tipo) {
  return tipo.idsSemChave && SoColunasDasPartes() && !kRecibosPorIdsDoLote;
}

bool TemLinha(const TLinhas& linhas, const std::string& texto) {
  return std::find(linhas.begin(), linhas.end(), texto) != linhas.end();
}

void RodadaDaFolha::SetUp() {
  KV_REQUIRE_SCHEMAS();
  // Every ninth employee is dismissed: a smaller company has no dismissal.
  ASSERT_GE(Funcionarios(), 9) << "KVESOCIAL_E2E_EMPLOYEES: pelo menos 9 funcionários";
  if (!kvtest::HavePythonDbf() || !kvtest::HavePerlXBase()) {
    if (kvtest::UnderCi()) FAIL() << "python3-dbf ou Perl XBase (index_dump) ausente";
    GTEST_SKIP() << "python3-dbf ou Perl XBase (index_dump) ausente";
  }
  if (const char* pasta = std::getenv("ESOCIAL_SIMULATOR_CAPTURE"); pasta && *pasta) {
    capturas = fs::path(pasta) /
               ("e2e-folha-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(getpid()));
    fs::create_directories(capturas);
  }
  r = std::make_unique<kvtest::TRodadaTeste>(OpcoesEmpresa(), capturas);
  if (capturas.empty()) capturas = r->empresa.Raiz() / "rodada" / "captura";
  // Every protocol: one answer "in processing", then the result.
  r->Roteiro("query = 101, final\n");
  frm().edt_MES_FOLHA.Text = "2019-03";
  maximoDeVezes =
      static_cast<int>(dm().adst_FUNCIONARIOS().RecordCount() + dm().adst_EVENTOS().RecordCount() +
                       dm().adst_FOCADAUT().RecordCount()) +
      10;
}

void RodadaDaFolha::TearDown() {
  if (HasFailure() && r) {
    for (const std::string& m : r->prompt().Mensagens) std::cerr << "mensagem: " << m << "\n";
  }
}

void RodadaDaFolha::Desmarca() {
  TfrmeSocial& f = frm();
  for (TCheckBox* c : {&f.cbS1000, &f.cbS1005, &f.cbS1010, &f.cbS1020, &f.cbS1030, &f.cbS1050,
                       &f.cbS1070, &f.cbS1200, &f.cbS1210, &f.cbS1295, &f.cbS1298, &f.cbS1299,
                       &f.cbS2200, &f.cbS2230, &f.cbS2300, &f.cbS3000, &f.cCadastroInicial})
    c->Checked = false;
  f.Modo().registroArmado.reset();
  f.Modo().iAtalho = 0;
  f.rdgOperacao.ItemIndex = 0;
}

bool RodadaDaFolha::NadaDevido() const {
  return TemLinha(r->frm().frmAguarde.Memo1.Lines, ">>> Sem Eventos para Enviar <<<");
}

int RodadaDaFolha::Roda(const TTipoRodada& tipo) {
  int lotes = 0;
  for (int vez = 1;; ++vez) {
    SCOPED_TRACE(std::string(tipo.evento) + " vez " + std::to_string(vez));
    if (vez > maximoDeVezes) {
      ADD_FAILURE() << "ainda devido depois de " << maximoDeVezes << " rodadas";
      break;
    }
    r->Avanca(60);  // event Ids carry the time
    Desmarca();
    tipo.pede(*this);
    if (HasFatalFailure()) return lotes;
    TPaginaGeracao(frm()).btnGerarClick();
    const TLinhas& aguarde = frm().frmAguarde.Memo1.Lines;
    for (const std::string& m : r->prompt().Mensagens) {
      if (!ReciboPendente(tipo) || m.find("não foi gravado no histórico") == std::string::npos)
        ADD_FAILURE() << m;
    }
    r->prompt().Mensagens.clear();
    const std::string validacoes = frm().memo_Validacoes.Lines.Text();
    EXPECT_TRUE(frm().memo_Validacoes.Lines.Empty()) << validacoes;
    if (tipo.terminoNoEnvio && SoColunasDasPartes()) {
      const std::string termino =
          "data de término: " + FormatDateMask(frm().Ganchos().Relogio(), "dd/mm/yyyy") +
          ", a data do envio";
      EXPECT_TRUE(TemLinha(aguarde, termino)) << aguarde.Text();
    }
    if (NadaDevido()) break;
    EXPECT_EQ(aguarde.Last(), "Geração Finalizada.") << aguarde.Text();
    ++lotes;
    if (tipo.vezes == TVezes::UmaVez || testing::Test::HasFailure()) break;
    if (ReciboPendente(tipo)) break;  // due again while its receipts wait
  }
  Desmarca();
  return lotes;
}

std::string Minusculas(std::string texto) {
  for (char& c : texto) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return texto;
}

// A history row as python3-dbf reads it.
struct TLinhaHistorico {
  std::string codReg, evento, tipoReg, registro, nrId, recibo, codRet, protocolo;
};

// A history written with the payroll product's columns only has no event Id.
std::vector<TLinhaHistorico> Historico(const fs::path& empresa, bool comId) {
  std::vector<TLinhaHistorico> linhas;
  std::vector<std::string> colunas = {"COD_REG",   "EVENTO",  "TIPO_REG", "REGISTRO",
                                      "NR_RECIBO", "COD_RET", "PROTOCOLO"};
  if (comId) colunas.push_back("NR_ID");
  for (const auto& c : kvtest::PythonDbfColumns(empresa / "ES_HIST.DBF", colunas))
    linhas.push_back({c[0], c[1], c[2], c[3], comId ? c[7] : "", c[4], c[5], c[6]});
  return linhas;
}

// A key as the history's text and a table's column compare: numbers by
// value, text as it stands.
std::string ChaveNormal(const std::string& texto) {
  const std::string t = texto.substr(0, texto.find_last_not_of(' ') + 1);
  if (!t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::to_string(std::stoll(t));
  return t;
}

// "key recno" of an index_dump line.
std::pair<std::string, long> Entrada(const std::string& linha) {
  const size_t espaco = linha.rfind(' ');
  if (espaco == std::string::npos) return {linha, -1};
  return {linha.substr(0, espaco), std::stol(linha.substr(espaco + 1))};
}

// What went on the wire, checked with xmllint and xmlsec1: every lot valid, every
// event Id sent once, the first event of each kind in a lot valid and signed. The
// events sent go to `idsEnviados` and, counted by root element, to `porRaiz`.
void ConfereEnvios(kvtest::TRodadaTeste& r, int somaLotes, std::set<std::string>& idsEnviados,
                   std::map<std::string, int>& porRaiz) {
  kvtest::ScratchDir trabalho{"kv-e2e-folha"};
  const auto ca = kvtest::TestCertificates::Get().CaPem();
  int lotes = 0;
  for (const fs::path& arquivo : r.Requisicoes("envio")) {
    ++lotes;
    const std::string lote = e2e::LoteDoEnvelope(kvtest::FileText(arquivo));
    const auto valido = e2e::XmllintValida(
        lote, kvtest::SchemasDir() / "EnvioLoteEventos-v1_1_1.xsd", trabalho.path());
    EXPECT_TRUE(valido.ok) << arquivo << "\n" << valido.saida;
    std::set<std::filesystem::path> esquemasDoLote;
    for (const e2e::EventoCapturado& evento : e2e::EventosDoLote(lote)) {
      EXPECT_TRUE(idsEnviados.insert(evento.id).second) << "Id repetido " << evento.id;
      const auto xsd = e2e::XsdDoEvento(evento.xml);
      ASSERT_FALSE(xsd.empty()) << evento.id;
      const std::string nome = Minusculas(xsd.filename().string());
      ++porRaiz[nome.substr(0, nome.find("-v"))];
      // The first event of each kind in the lot (the simulator checked them
      // all with its own libraries).
      if (!esquemasDoLote.insert(xsd).second) continue;
      const auto xml = e2e::XmllintValida(evento.xml, xsd, trabalho.path());
      EXPECT_TRUE(xml.ok) << evento.id << " " << xsd << "\n" << xml.saida;
      const auto assinatura = e2e::Xmlsec1Verifica(evento.xml, ca, trabalho.path());
      EXPECT_TRUE(assinatura.ok) << evento.id << "\n" << assinatura.saida;
    }
  }
  EXPECT_EQ(lotes, somaLotes);
}

// CDES_REG of every receipted record names its history row (but for the kinds
// whose receipts are `pendentes`).
void ConfereMarcasDosRegistros(const fs::path& empresa,
                               const std::vector<TLinhaHistorico>& historico,
                               const std::set<std::string>& pendentes) {
  std::map<std::string, const TLinhaHistorico*> porCodReg;
  for (const TLinhaHistorico& h : historico) porCodReg[h.codReg] = &h;
  for (const TTipoRodada& tipo : kTipos) {
    if (!tipo.tabela || pendentes.count(tipo.evento)) continue;
    SCOPED_TRACE(std::string(tipo.evento) + " " + tipo.tabela);
    const auto registros = kvtest::PythonDbfColumns(empresa / (std::string(tipo.tabela) + ".DBF"),
                                                    {tipo.chave, "CDES_REG"});
    // The first row of each key is the record the event came from; the record
    // types of the rows the table names are its own (a kind may come from
    // another table too: a leave of a worker without bond keeps no mark).
    std::map<std::string, std::string> marcaDaChave;
    std::set<std::string> tiposDaTabela;
    for (const auto& linha : registros) {
      const std::string chave = ChaveNormal(linha[0]);
      marcaDaChave.emplace(chave, linha[1]);
      if (linha[1] == "0" || linha[1].empty()) continue;
      const auto h = porCodReg.find(linha[1]);
      ASSERT_NE(h, porCodReg.end()) << "CDES_REG " << linha[1] << " de " << linha[0];
      EXPECT_EQ(h->second->evento, tipo.evento) << linha[0];
      EXPECT_EQ(ChaveNormal(h->second->registro), chave);
      tiposDaTabela.insert(h->second->tipoReg);
    }
    int receipted = 0;
    for (const TLinhaHistorico& h : historico) {
      if (h.evento != tipo.evento || !tiposDaTabela.count(h.tipoReg)) continue;
      ++receipted;
      EXPECT_EQ(marcaDaChave[ChaveNormal(h.registro)], h.codReg) << h.registro;
    }
    EXPECT_GT(receipted, 0);
  }
}

// The history's indexes, as the Perl reader dumps them.
void ConfereIndicesDoHistorico(const fs::path& empresa,
                               const std::vector<TLinhaHistorico>& historico) {
  std::map<long, const TLinhaHistorico*> porRecno;  // rows are appended in COD_REG order
  for (size_t i = 0; i < historico.size(); ++i) porRecno[static_cast<long>(i + 1)] = &historico[i];
  const auto codigos = kvtest::PerlIndexDump(empresa / "ESCODHIS.CDX", "ESCODHIS", "num");
  ASSERT_EQ(codigos.size(), historico.size()) << (codigos.empty() ? "" : codigos[0]);
  for (size_t i = 0; i < codigos.size(); ++i) {
    const auto [chave, recno] = Entrada(codigos[i]);
    ASSERT_TRUE(porRecno.count(recno)) << codigos[i];
    EXPECT_EQ(std::stod(chave), std::stod(porRecno[recno]->codReg)) << codigos[i];
    EXPECT_EQ(recno, static_cast<long>(i + 1)) << codigos[i];
  }
  const auto registros = kvtest::PerlIndexDump(empresa / "ESREGHIS.CDX", "ESREGHIS", "char");
  ASSERT_EQ(registros.size(), historico.size()) << (registros.empty() ? "" : registros[0]);
  std::pair<std::string, long> anterior{"", 0};
  for (const std::string& linha : registros) {
    const auto entrada = Entrada(linha);
    ASSERT_TRUE(porRecno.count(entrada.second)) << linha;
    const TLinhaHistorico& h = *porRecno[entrada.second];
    char tipo[8];
    std::snprintf(tipo, sizeof tipo, "%3d", std::stoi(h.tipoReg));
    std::string esperada = tipo + h.registro;
    esperada.erase(esperada.find_last_not_of(' ') + 1);
    EXPECT_EQ(entrada.first, esperada) << linha;
    EXPECT_TRUE(anterior < entrada) << "fora de ordem: " << linha;
    anterior = entrada;
  }
}

}  // namespace

TEST_F(RodadaDaFolha, CadaTipoDaFolhaAoRecibo) {
  // ---- the runs, kind by kind
  std::map<std::string, int> lotesPorTipo;
  for (const TTipoRodada& tipo : kTipos) {
    const int lotes = Roda(tipo);
    ASSERT_FALSE(HasFatalFailure()) << tipo.evento;
    EXPECT_GE(lotes, 1) << tipo.evento;
    lotesPorTipo[tipo.evento] += lotes;
  }
  std::set<std::string> recibosPendentes;
  for (const TTipoRodada& tipo : kTipos)
    if (ReciboPendente(tipo)) recibosPendentes.insert(tipo.evento);
  if (!recibosPendentes.count("S-1010")) {
    EXPECT_GE(lotesPorTipo["S-1010"], 2) << "a caminhada do S-1010 leva várias rodadas";
  }
  int ativos = 0;  // one admission per active employee
  xbase::TTable& funcionarios = dm().adst_FUNCIONARIOS();
  for (funcionarios.First(); !funcionarios.Eof(); funcionarios.Next())
    ativos += funcionarios.FieldByName("SITUAC_FUN").AsString() != "D";
  EXPECT_EQ(lotesPorTipo["S-2200"], ativos);

  int somaLotes = 0;
  for (const auto& [evento, n] : lotesPorTipo) somaLotes += n;
  std::set<std::string> idsEnviados;
  std::map<std::string, int> enviadosPorRaiz;
  ConfereEnvios(*r, somaLotes, idsEnviados, enviadosPorRaiz);

  // ---- every event sent has exactly one history row, with its receipt: the
  // row of its Id, or, in a history without Ids, as many rows of each kind as
  // events of the kind went
  const fs::path empresa = r->empresa.Empresa();
  const bool comId = dm().adst_ES_HIST().HasField("NR_ID");
  EXPECT_EQ(comId, !SoColunasDasPartes());
  const std::vector<TLinhaHistorico> historico = Historico(empresa, comId);
  std::map<std::string, int> linhasPorId, linhasPorRaiz;
  std::set<std::string> tiposNoHistorico;
  for (const TLinhaHistorico& h : historico) {
    SCOPED_TRACE("COD_REG " + h.codReg + " " + h.evento + " " + h.registro);
    ++linhasPorId[h.nrId];
    bool ok = false;
    ++linhasPorRaiz[Minusculas(TipoEventoToRootName(TextToTipoEvento(ok, h.evento)))];
    EXPECT_TRUE(ok) << h.evento;
    tiposNoHistorico.insert(h.evento);
    if (comId) {
      EXPECT_TRUE(idsEnviados.count(h.nrId)) << h.nrId;
    }
    if (recibosPendentes.count(h.evento)) continue;
    EXPECT_EQ(h.codRet, "201");
    EXPECT_FALSE(h.recibo.empty());
    EXPECT_FALSE(h.protocolo.empty());
  }
  if (comId) {
    for (const std::string& id : idsEnviados) EXPECT_EQ(linhasPorId[id], 1) << id;
  }
  EXPECT_EQ(linhasPorRaiz, enviadosPorRaiz);
  std::set<std::string> tiposPedidos;
  for (const TTipoRodada& tipo : kTipos) tiposPedidos.insert(tipo.evento);
  EXPECT_EQ(tiposNoHistorico, tiposPedidos);

  ConfereMarcasDosRegistros(empresa, historico, recibosPendentes);
  ConfereIndicesDoHistorico(empresa, historico);

  // ---- one more run of each kind finds nothing due
  const size_t enviosAntes = r->Requisicoes("envio").size();
  for (const TTipoRodada& tipo : kTipos) {
    if (tipo.vezes != TVezes::AteNadaDevido || recibosPendentes.count(tipo.evento)) continue;
    SCOPED_TRACE(std::string("de novo ") + tipo.evento);
    r->Avanca(60);
    Desmarca();
    tipo.pede(*this);
    TPaginaGeracao(frm()).btnGerarClick();
    EXPECT_TRUE(NadaDevido()) << frm().frmAguarde.Memo1.Lines.Text();
  }
  EXPECT_EQ(r->Requisicoes("envio").size(), enviosAntes);

  if (!recibosPendentes.empty()) {
    std::string tipos;
    for (const std::string& t : recibosPendentes) tipos += " " + t;
    GTEST_SKIP() << "recibos de" << tipos
                 << " não conferidos: um histórico sem NR_ID aguarda o registro dos Ids do lote";
  }
}
