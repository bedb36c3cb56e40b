// The record the clerk picked is the record that is sent. The program is
// started as `kvesocial` starts it (TProgramaKV, on the offscreen platform)
// on one sample company whose settings name the local eSocial simulator:
// once per record, with the shortcut code and the record's code on the
// command line, as the payroll product starts it; "Gerar Arquivos e Enviar"
// is pressed and the lot the simulator received is read. Its one event
// carries the picked record's identifying fields (CPF, code, period), the
// receipt it rectifies and its indRetif (or its inclusion or alteration),
// and the one new ES_HIST row names that record and the event's receipt.
// Every record is one other than the first of its table. The same through
// the "Pendências" page, two records in a row, and the S-2206 step of
// "Envia Lote" over a range of employees.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/core/dm_esocial.h"
#include "foundation/util/text_utils.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace {

using e2e::TLinhaHistorico;

// One record picked by its shortcut.
struct TCaso {
  std::vector<std::string> atalho;  // shortcut code and selection code
  const char* evento;               // the event's kind, and the history's EVENTO
  int tipoReg;                      // the history's TIPO_REG
  const char* registro;             // the history's REGISTRO: the record's key
  const char* trabalhador;          // whose CPF: "FUNCIONA.00007", "FOCADAUT.00002" (none: "")
  std::vector<std::pair<const char*, const char*>> campos;  // elements the record decides
};

// How a case is sent: with the exclusion chosen, or the single-record grid
// on another row.
struct TComo {
  bool exclusao = false;
  const char* grade = nullptr;  // this grid on its second row
  // Another read (a query, a grid, another page) leaves other records
  // current in the tables before the press.
  std::function<void(TDMeSocial&)> outraLeitura = {};
};

bool Tabela(const std::string& evento) {
  return evento < "S-1200";
}

// A copy of the current row as a new row, with some columns changed.
void CopiaLinha(xbase::TTable& t, const std::map<std::string, xbase::TValue>& mudancas) {
  std::vector<std::pair<std::string, xbase::TValue>> valores;
  for (const std::string& campo : t.FieldNames())
    if (!mudancas.count(campo)) valores.emplace_back(campo, t.FieldByName(campo).Value());
  t.Append();
  for (const auto& [campo, valor] : valores) t.FieldByName(campo).SetValue(valor);
  for (const auto& [campo, valor] : mudancas) t.FieldByName(campo).SetValue(valor);
  t.Post();
}

// Sets `coluna` of every row whose `campo` reads `valor`.
void Muda(xbase::TTable& t, const char* campo, const std::string& valor, const char* coluna,
          const xbase::TValue& para) {
  for (t.First(); !t.Eof(); t.Next()) {
    if (TrimText(t.FieldByName(campo).AsString()) != valor) continue;
    t.Edit();
    t.FieldByName(coluna).SetValue(para);
    t.Post();
  }
}

// A second record in every table the sample writes with one, so that each
// shortcut picks a record after the first.
// Employee 00014 has no category: its contract change leaves a line.
void SegundosRegistros(TDMeSocial& dm) {
  using V = xbase::TValue;
  const V periodo("2019-02");
  struct TCopia {
    xbase::TTable& tabela;
    std::map<std::string, V> mudancas;
  };
  const TCopia copias[] = {
      {dm.adst_S1000(), {{"NO_REG", V(int64_t{2})}, {"INIVALID", periodo}}},
      {dm.adst_FOAVISOP(), {{"NO_REG", V(int64_t{2})}, {"CODIGO_FUN", V("00011")}}},
      {dm.adst_S2298(), {{"NO_REG", V(int64_t{2})}, {"CODIGO_FUN", V("00012")}}},
      {dm.adst_AUTAFA(), {{"CODIGO_AFA", V("000002")}, {"CODFUN_AFA", V("00002")}}},
      {dm.adst_S1270(), {{"NO_REG", V(int64_t{2})}, {"PERAPUR", periodo}}},
      {dm.adst_S1280(), {{"NO_REG", V(int64_t{2})}, {"PERAPUR", periodo}}},
      {dm.adst_S1300(), {{"NO_REG", V(int64_t{2})}, {"PERAPUR", periodo}}},
      {dm.adst_S1250(), {{"NO_REG", V(int64_t{2})}, {"PERAPUR", periodo}}},
      {dm.adst_S1260(), {{"NO_REG", V(int64_t{2})}, {"PERAPUR", periodo}}},
  };
  for (const TCopia& c : copias) {
    c.tabela.First();
    CopiaLinha(c.tabela, c.mudancas);
  }
  // The rural production's detail rows move to the second record.
  for (const auto& [tabela, campo] :
       {std::pair{"ES_1250P", "NO_S1250"}, {"ES_1260A", "NO_S1260"}}) {
    xbase::TTable t(dm.ConexaoDaTabela(tabela), tabela);
    t.Open();
    Muda(t, campo, "1", campo, V(int64_t{2}));
  }
  Muda(dm.adst_FUNCIONARIOS(), "CODIGO_FUN", "00014", "CODCATEG", V());
}

class RegistroEscolhido : public e2e::TSuiteInstalada<> {
 protected:
  static void SetUpTestSuite() {
    // 20 employees at least: the cases name the 18th employee's dismissal
    // and the fourth worker without bond. The company is written in the
    // sample's own layout: the history's event Ids tell the receipts apart.
    if (!Instala(e2e::OpcoesEmpresa(20))) return;
    inst_->AlteraTabelas(SegundosRegistros);
    // Whose CPF is whose, and the establishments' numbers (they follow the
    // company's, which the seed draws), as an independent reader finds them.
    const fs::path empresa = inst_->Empresa();
    const std::pair<const char*, std::vector<std::string>> colunas[] = {
        {"FUNCIONA", {"CODIGO_FUN", "CPF_FUN"}},
        {"FOCADAUT", {"CODCAD_AUT", "CPF_AUT"}},
        {"ES_1005", {"NO_REG", "NRINSC"}}};
    for (const auto& [tabela, par] : colunas)
      for (const auto& l : kvtest::PythonDbfColumns(empresa / (std::string(tabela) + ".DBF"), par))
        lidos_[std::string(tabela) + "." + l[0]] = l[1];
    // The record numbers of a worker's first remuneration and payment rows,
    // and of a worker without bond's last payment (the size moves them).
    for (const char* tabela : {"ES1200", "ES1210"})
      for (const auto& l : kvtest::PythonDbfColumns(empresa / (std::string(tabela) + ".DBF"),
                                                    {"TP_TRAB", "CODTRAB", "NO_REG"}))
        lidos_.emplace(std::string(tabela) + "." + l[0] + l[1], l[2]);
    for (const auto& l :
         kvtest::PythonDbfColumns(empresa / "FOAUTONO.DBF", {"CODAUT_AUT", "CODIGO_AUT"}))
      lidos_["FOAUTONO." + l[0]] = l[1];
  }

  // The receipt the record's last event left; empty when it has none or
  // when that event excluded it.
  static std::string Recibo(const std::vector<TLinhaHistorico>& h, int tipoReg,
                            const std::string& registro) {
    std::string recibo;
    for (const TLinhaHistorico& l : h) {
      if (l.tipoReg != std::to_string(tipoReg) || l.registro != registro || l.recibo.empty())
        continue;
      recibo = l.opcao == "3" ? std::string() : l.recibo;
    }
    return recibo;
  }

  // What one run left: the lots sent since `envios` requests and the rows
  // appended to the history since `linhas` rows.
  struct TResultado {
    std::vector<e2e::TEventoEnviado> eventos;
    std::vector<TLinhaHistorico> historico;
  };
  TResultado Desde(size_t envios, size_t linhas) {
    TResultado r;
    const auto requisicoes = inst().Servico().Requisicoes("envio");
    for (size_t i = envios; i < requisicoes.size(); ++i)
      for (auto& e : e2e::EventosDoEnvio(requisicoes[i])) r.eventos.push_back(std::move(e));
    const auto h = inst().Historico();
    r.historico.assign(h.begin() + static_cast<long>(std::min(linhas, h.size())), h.end());
    return r;
  }

  // The event sent for a case and its history row, against the record:
  // `recibo` is the receipt the record had before the run.
  void Confere(const TCaso& c, const e2e::TEventoEnviado& e, const TLinhaHistorico& h,
               const std::string& recibo, bool exclusao = false) {
    if (c.trabalhador[0]) {
      std::vector<std::string> cpfs = e2e::Elementos(e.xml, "cpfTrab");
      for (const std::string& cpf : e2e::Elementos(e.xml, "cpfBenef")) cpfs.push_back(cpf);
      EXPECT_EQ(std::set<std::string>(cpfs.begin(), cpfs.end()),
                std::set<std::string>{lidos_[c.trabalhador]})
          << "CPF de " << c.trabalhador;
    }
    if (exclusao) {
      EXPECT_NE(e.xml.find("<evtExclusao"), std::string::npos);
      EXPECT_EQ(e2e::Elemento(e.xml, "nrRecEvt"), recibo);
    } else {
      for (const auto& [elemento, valor] : c.campos) {
        const auto lido = lidos_.find(valor);  // "ES_1005.2": that row's number
        EXPECT_EQ(e2e::Elemento(e.xml, elemento), lido == lidos_.end() ? valor : lido->second)
            << elemento;
      }
      if (Tabela(c.evento)) {
        EXPECT_NE(e.xml.find(recibo.empty() ? "<inclusao>" : "<alteracao>"), std::string::npos)
            << (recibo.empty() ? "inclusão" : "alteração");
      } else if (e.xml.find("<indRetif>") != std::string::npos) {
        EXPECT_EQ(e2e::Elemento(e.xml, "indRetif"), recibo.empty() ? "1" : "2");
        EXPECT_EQ(e2e::Elemento(e.xml, "nrRecibo"), recibo);
      }
    }
    EXPECT_EQ(h.evento, c.evento);
    EXPECT_EQ(h.tipoReg, std::to_string(c.tipoReg));
    EXPECT_EQ(h.registro, c.registro);
    EXPECT_EQ(h.opcao, exclusao ? "3" : recibo.empty() ? "1" : "2");
    EXPECT_EQ(h.codRet, "201");
    EXPECT_FALSE(h.recibo.empty());
    EXPECT_NE(e.id.find(h.nrId), std::string::npos) << e.id << " / " << h.nrId;
  }

  // Starts the program on the case's record, presses "Gerar Arquivos e
  // Enviar" and checks the one event sent and the one history row it left;
  // the event is returned.
  e2e::TEventoEnviado Envia(const TCaso& c, const TComo& como = {}) {
    // "ES1200.A00003": the record number the independent reader found.
    std::vector<std::string> atalho = c.atalho;
    if (const auto lido = lidos_.find(atalho[1]); lido != lidos_.end()) atalho[1] = lido->second;
    SCOPED_TRACE("atalho " + atalho[0] + " " + atalho[1]);
    const size_t envios = inst().Servico().Requisicoes("envio").size();
    const auto antes = inst().Historico();
    const std::string recibo = Recibo(antes, c.tipoReg, c.registro);
    {
      auto programa = inst().Abre(atalho);
      if (!programa) return {};
      TJanelaPrincipal& j = programa->janela();
      if (como.exclusao) e2e::EscolheRadio(j, "rdgOperacao", 2);
      if (como.grade) {
        auto* grade = kvtest::Controle<QTableWidget>(j, como.grade);
        if (!grade || grade->rowCount() < 2) {
          ADD_FAILURE() << como.grade << " sem a segunda linha";
          return {};
        }
        grade->setCurrentCell(1, 0);
      }
      if (como.outraLeitura) como.outraLeitura(programa->frm().DM());
      e2e::Clica(j, "btnGerar");
      EXPECT_TRUE(inst().prompt.Mensagens.empty()) << inst().prompt.Mensagens.front();
      EXPECT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.")
          << programa->frm().frmAguarde.Memo1.Lines.Text();
      // The final answer is shown on the query-status page.
      EXPECT_EQ(j.PageControl1()->currentIndex(), TfrmeSocial::pgConsultaStatus);
    }
    const TResultado r = Desde(envios, antes.size());
    if (r.eventos.size() != 1 || r.historico.size() != 1) {
      ADD_FAILURE() << r.eventos.size() << " eventos enviados, " << r.historico.size()
                    << " linhas no histórico";
      return {};
    }
    Confere(c, r.eventos[0], r.historico[0], recibo, como.exclusao);
    return r.eventos[0];
  }

  // What the independent reader found: "FUNCIONA.00007" the employee's
  // CPF, "FOCADAUT.00002" the worker's, "ES_1005.2" the establishment's number.
  static std::map<std::string, std::string> lidos_;
};

std::map<std::string, std::string> RegistroEscolhido::lidos_;

// Every shortcut that names a record, each on a record after the first of
// its table.
const TCaso kCasos[] = {
    {{"4", "00003"}, "S-1030", 48, "00003", "", {{"codCargo", "CARGO00003"}}},
    {{"5", "2"}, "S-1020", 47, "2", "", {{"codLotacao", "LOT00002"}}},
    {{"6", "2"}, "S-1005", 57, "2", "", {{"ideEstab/nrInsc", "ES_1005.2"}}},
    {{"7", "005"}, "S-1010", 49, "005", "", {{"codRubr", "RUB005"}}},
    {{"8", "7"}, "S-2200", 51, "00007", "FUNCIONA.00007", {{"matricula", "MAT00007"}}},
    {{"9", "002"}, "S-1050", 50, "002", "", {{"codHorContrat", "HOR002"}}},
    {{"10", "2"}, "S-1070", 55, "2", "", {{"nrProc", "10680723456201811"}}},
    {{"18", "00006"}, "S-2205", 58, "00006", "FUNCIONA.00006", {}},
    {{"20", "00004"}, "S-2190", 78, "00004", "FUNCIONA.00004", {}},
    {{"21", "00005"}, "S-2206", 59, "00005", "FUNCIONA.00005", {{"matricula", "MAT00005"}}},
    {{"22", "2"}, "S-2250", 62, "00011", "FUNCIONA.00011", {}},
    {{"23", "2"}, "S-2230", 64, "000002", "FUNCIONA.00006", {}},
    {{"24", "18"}, "S-2299", 63, "00018", "FUNCIONA.00018", {}},
    {{"25", "2"}, "S-1000", 56, "2", "", {{"iniValid", "2019-02"}}},
    {{"26", "3"}, "S-1200", 52, "00003", "FUNCIONA.00003", {{"perApur", "2019-03"}}},
    {{"27", "00002"}, "S-1210", 53, "00002", "FUNCIONA.00002", {{"perApur", "2019-03"}}},
    {{"28", "2"}, "S-2300", 61, "00002", "FOCADAUT.00002", {}},
    {{"29", "FOAUTONO.00002"}, "S-1200", 65, "00002", "FOCADAUT.00002", {{"perApur", "2019-03"}}},
    {{"30", "FOAUTONO.00002"}, "S-1210", 66, "00002", "FOCADAUT.00002", {{"ideDmDev", "AUT00002"}}},
    {{"31", "2"}, "S-2260", 67, "2", "FUNCIONA.00004", {{"codConv", "CONV0002"}}},
    {{"32", "2"}, "S-2298", 68, "2", "FUNCIONA.00012", {}},
    {{"36", "2"}, "S-2230", 72, "000002", "FOCADAUT.00002", {}},
    {{"37", "2"}, "S-1270", 73, "2", "", {{"perApur", "2019-02"}}},
    {{"38", "2"}, "S-1280", 74, "2", "", {{"perApur", "2019-02"}}},
    {{"39", "2"}, "S-1300", 75, "2", "", {{"perApur", "2019-02"}}},
    {{"40", "2"}, "S-1250", 76, "2", "", {{"perApur", "2019-02"}}},
    {{"41", "2"}, "S-1260", 77, "2", "", {{"perApur", "2019-02"}}},
    {{"42", "2"}, "S-2306", 79, "00002", "FOCADAUT.00002", {}},
    {{"43", "2"}, "S-2399", 80, "00002", "FOCADAUT.00002", {}},
    {{"46", "ES1200.A00003"}, "S-1200", 65, "00003", "FOCADAUT.00003", {{"ideDmDev", "AUT00003"}}},
    {{"47", "ES1210.A00002"}, "S-1210", 66, "00002", "FOCADAUT.00002", {{"ideDmDev", "AUT00002"}}},
};

TEST_F(RegistroEscolhido, CadaAtalhoEnviaORegistroEscolhido) {
  for (const TCaso& c : kCasos) Envia(c);
}

// Sent again, a receipted record is an alteration (a table) or a
// rectification of its receipt, whatever key its shortcut names it by (a
// call by its number, a payment of a worker without bond by the payment's);
// the exclusion of a worker without bond's remuneration names that worker,
// never an employee.
TEST_F(RegistroEscolhido, RecibadoAlteraRetificaOuExclui) {
  const TCaso funcao = kCasos[0];
  const TCaso admissao = {{"8", "00008"}, "S-2200", 51, "00008", "FUNCIONA.00008", {}};
  const TCaso convocacao = {{"31", "1"}, "S-2260",         67,
                            "1",         "FUNCIONA.00004", {{"codConv", "CONV0001"}}};
  const TCaso pagamento = {{"29", "FOAUTONO.00002"}, "S-1200", 65, "00002", "FOCADAUT.00002", {}};
  const TCaso semVinculo = {{"46", "ES1200.A00001"}, "S-1200", 65, "00001", "FOCADAUT.00001", {}};
  for (const TCaso* c : {&funcao, &admissao, &convocacao, &pagamento, &semVinculo}) {
    Envia(*c);
    Envia(*c);
  }
  Envia(semVinculo, {.exclusao = true});
  const TCaso depoisDaExclusao = semVinculo;
  Envia(depoisDaExclusao);  // an excluded record is included again
}

// Picking another row in the single-record tab's grid drops none of the
// worker's payments: the event carries all of them.
TEST_F(RegistroEscolhido, LinhaEscolhidaNaGradeNaoDeixaPagamentoDeFora) {
  struct TGrade {
    TCaso caso;
    const char* grade;
  };
  const TGrade casos[] = {
      {{{"47", "ES1210.F00003"}, "S-1210", 53, "00003", "FUNCIONA.00003", {}}, "gridAuxiliar1"},
      {{{"27", "2"}, "S-1210", 53, "00002", "FUNCIONA.00002", {}}, "dbGridAuxiliar"},
  };
  for (const TGrade& g : casos) {
    const e2e::TEventoEnviado e = Envia(g.caso, {.grade = g.grade});
    EXPECT_EQ(e2e::Elementos(e.xml, "infoPgto").size(), 2u) << g.grade << "\n" << e.xml;
  }
}

// The employee `codigo` current in the employee table and its query, as a
// grid or another page's read leaves it.
void FuncionarioCorrente(TDMeSocial& dm, const char* codigo) {
  ASSERT_TRUE(dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)})) << codigo;
  xbase::TQuery& q = dm.adsq_FUNCIONARIOS();
  if (!q.Active()) q.Open();
  ASSERT_TRUE(q.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)})) << codigo;
}

// The record prepared by its shortcut is the one that goes, built from its
// own rows, whatever record another read left current before the press.
TEST_F(RegistroEscolhido, OutraLeituraNaoMudaORegistroEnviado) {
  struct TDeslocado {
    TCaso caso;
    std::function<void(TDMeSocial&)> outraLeitura;
  };
  const TDeslocado casos[] = {
      {{{"8", "7"}, "S-2200", 51, "00007", "FUNCIONA.00007", {{"matricula", "MAT00007"}}},
       [](TDMeSocial& dm) { FuncionarioCorrente(dm, "00003"); }},
      {{{"21", "00005"}, "S-2206", 59, "00005", "FUNCIONA.00005", {{"matricula", "MAT00005"}}},
       [](TDMeSocial& dm) { FuncionarioCorrente(dm, "00006"); }},
      {{{"23", "2"}, "S-2230", 64, "000002", "FUNCIONA.00006", {}},
       [](TDMeSocial& dm) {
         ASSERT_TRUE(dm.adst_FUNAFA().Locate({"CODIGO_AFA"}, {xbase::TValue("000001")}));
         FuncionarioCorrente(dm, "00003");
       }},
      {{{"26", "3"}, "S-1200", 52, "00003", "FUNCIONA.00003", {{"perApur", "2019-03"}}},
       [](TDMeSocial& dm) {
         xbase::TQuery& q = dm.ADSq_ES1200();
         q.Close();
         q.ParamByName("xPeriodo") = xbase::TValue("2019-03");
         q.ParamByName("xIndApur") = xbase::TValue("1");
         q.ParamByName("xCodTrab") = xbase::TValue("00002");
         q.ParamByName("xTpTrab") = xbase::TValue("F");
         q.Open();
         FuncionarioCorrente(dm, "00002");
       }},
  };
  for (const TDeslocado& d : casos) Envia(d.caso, {.outraLeitura = d.outraLeitura});
}

// "Enviar Selecionados": two contract changes in a row, the first of an
// employee with a receipt and the second of one without (which carries no
// trace of the first); then a table row, which goes in its own batch group;
// the list read again without the rows sent, and the single-record mode
// over, so that "Gerar Arquivos e Enviar" sends nothing more.
TEST_F(RegistroEscolhido, PendenciasEnviamCadaLinhaComoSuaPropria) {
  const TCaso comRecibo = {{"21", "00010"}, "S-2206", 59, "00010", "FUNCIONA.00010", {}};
  const TCaso semRecibo = {{"21", "00012"}, "S-2206", 59, "00012", "FUNCIONA.00012", {}};
  const TCaso funcao = {{"4", "00005"}, "S-1030", 48, "00005", "", {{"codCargo", "CARGO00005"}}};
  Envia(comRecibo);

  const size_t envios = inst().Servico().Requisicoes("envio").size();
  const auto antes = inst().Historico();
  auto programa = inst().Abre();
  ASSERT_TRUE(programa);
  TJanelaPrincipal& j = programa->janela();
  QTreeWidget* grade = e2e::PaginaPendencias(*programa);
  ASSERT_TRUE(grade);
  auto marca = [&](const TCaso& c, const char* tipo) {
    QTreeWidgetItem* linha = e2e::LinhaPendente(grade, tipo, c.registro);
    ASSERT_TRUE(linha) << tipo << " " << c.registro;
    linha->setCheckState(1, Qt::Checked);
  };
  marca(comRecibo, "S-2206");
  marca(semRecibo, "S-2206");
  e2e::Clica(j, "btnEnviarEvento");
  marca(funcao, "S-1030");
  e2e::Clica(j, "btnEnviarEvento");
  EXPECT_TRUE(inst().prompt.Mensagens.empty()) << inst().prompt.Mensagens.front();
  EXPECT_FALSE(e2e::LinhaPendente(grade, "S-1030", funcao.registro)) << "the list was read again";
  EXPECT_TRUE(e2e::LinhaPendente(grade, "S-1030", "00006"));

  // An ordinary run afterwards: nothing is due, nothing goes out.
  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgEventos);
  QApplication::processEvents();
  e2e::Clica(j, "btnGerar");
  EXPECT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Não enviado, favor verificar o motivo");
  programa.reset();

  const TResultado r = Desde(envios, antes.size());
  ASSERT_EQ(r.eventos.size(), 3u);
  ASSERT_EQ(r.historico.size(), 3u);
  const TCaso* enviados[] = {&comRecibo, &semRecibo, &funcao};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(enviados[i]->registro);
    Confere(*enviados[i], r.eventos[i], r.historico[i],
            Recibo(antes, enviados[i]->tipoReg, enviados[i]->registro));
  }
}

// The S-2206 step of "Envia Lote" over employees 13 to 15: 00014 lacks its
// category, so its run leaves validation lines and sends nothing. The other
// two go out; the lines of 00014 are kept to the end and shown, and the
// step does not end as finished.
TEST_F(RegistroEscolhido, PassoDasAlteracoesContratuaisNaFaixa) {
  const size_t envios = inst().Servico().Requisicoes("envio").size();
  const auto antes = inst().Historico();
  auto programa = inst().Abre();
  ASSERT_TRUE(programa);
  TJanelaPrincipal& j = programa->janela();
  TfrmeSocial& f = programa->frm();
  j.PagCont_Eventos()->setCurrentIndex(TfrmeSocial::peEnvioLote);
  QApplication::processEvents();
  e2e::Clica(j, "c_Lote_2206");
  auto* ini = kvtest::Controle<QLineEdit>(j, "edtFunIni");
  auto* fim = kvtest::Controle<QLineEdit>(j, "edtFunFim");
  ASSERT_TRUE(ini && fim);
  ini->setText("13");
  fim->setText("15");
  e2e::Clica(j, "Bnt_Lote_Tabelas");

  EXPECT_TRUE(inst().prompt.Mensagens.empty()) << inst().prompt.Mensagens.front();
  const std::string validacoes = f.memo_Validacoes.Lines.Text();
  EXPECT_NE(validacoes.find("CODCATEG"), std::string::npos) << validacoes;
  EXPECT_EQ(j.PageControl1()->currentIndex(), TfrmeSocial::pgValidacoes);
  EXPECT_EQ(f.frmAguarde.Memo1.Lines.Last(), "Não enviado, favor verificar o motivo")
      << f.frmAguarde.Memo1.Lines.Text();
  programa.reset();

  const TResultado r = Desde(envios, antes.size());
  ASSERT_EQ(r.eventos.size(), 2u);
  ASSERT_EQ(r.historico.size(), 2u);
  const TCaso enviados[] = {{{"21", "00013"}, "S-2206", 59, "00013", "FUNCIONA.00013", {}},
                            {{"21", "00015"}, "S-2206", 59, "00015", "FUNCIONA.00015", {}}};
  for (size_t i = 0; i < 2; ++i)
    Confere(enviados[i], r.eventos[i], r.historico[i], Recibo(antes, 59, enviados[i].registro));
}

// The history page's "Consulta Protocolo" with no row picked queries the
// protocol of the history's current row: the last one, with shortcut 12.
TEST_F(RegistroEscolhido, ConsultaDoHistoricoSemLinhaEscolhida) {
  Envia({{"5", "3"}, "S-1020", 47, "3", "", {{"codLotacao", "LOT00003"}}});
  const auto historico = inst().Historico();
  ASSERT_FALSE(historico.empty());
  const size_t consultas = inst().Servico().Requisicoes("consulta").size();
  auto programa = inst().Abre({"12"});
  ASSERT_TRUE(programa);
  e2e::Clica(programa->janela(), "Btn2_Consultaprotocolo");
  EXPECT_TRUE(inst().prompt.Mensagens.empty()) << inst().prompt.Mensagens.front();
  EXPECT_EQ(inst().Servico().Requisicoes("consulta").size(), consultas + 1);
  EXPECT_EQ(programa->frm().edRecibo.Text, historico.back().recibo);
}

}  // namespace
