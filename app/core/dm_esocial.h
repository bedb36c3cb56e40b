#pragma once
// TDMeSocial: the data module, the registry of the payroll product's
// datasets: sole owner of the database connections and of every dataset the
// application and its builders read, of the company's user lock and of the
// reading of the copy's name. The history (THistorico, historico.h) and the
// lot record (TRegistroLote, registro_lote.h) are owners of their own over
// its datasets. It decides nothing of a run: the month, the records, the
// send table and its count are the run's (TRodada), the copy's name is a
// start-up fact (TDadosInicio), the look is the window's.
//
//   TDMeSocial dm(prompt);
//   dm.Conecta(empresa, firma0, raiz);      // points and connects the three connections
//   dm.adst_DADOS();                         // a dataset: opened on first use, on its folder
//   dm.TravaEmpresa();                       // the ES_1000 user lock (false: in use)
//   dm.AbreTabelas();                        // reads the DADOS flags, opens the tables
//   dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue("00001")});
//   xbase::TQuery& q = dm.adsq_FUNCIONARIOS(); q.Open();
//   auto mine = dm.NovaConsultaDoCatalogo("adsq_MaiorMenorFuncionario"); // own query
//
// Where a table lives (company folder or the shared FIRMA0) is decided once,
// by ConexaoDaTabela, from the ARQ_* flags of DADOS (catalogo_dados.h); every
// dataset, query and write asks it. Datasets are created on their first use
// after Conecta and AbreTabelas, so they always sit on the right connection.
//
// Failures: the operations that return bool report an exception in the
// "Situação Atípica encontrado no Sistema" box (through the prompt) and return
// false, as the window expects.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/catalogo_dados.h"
#include "app/core/prompt.h"
#include "foundation/util/errors.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/query.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_unit.h"

// A table the run must write has a damaged index: nothing is sent.
class ETabelaDanificada : public EKvError {
 public:
  using EKvError::EKvError;
};

class TDMeSocial {
 public:
  explicit TDMeSocial(TPrompt& prompt);
  ~TDMeSocial();
  TDMeSocial(const TDMeSocial&) = delete;
  TDMeSocial& operator=(const TDMeSocial&) = delete;

  // ---- connections ------------------------------------------------------
  xbase::TConnection& adsceSocial_EMPRESA() { return conexaoEmpresa_; }  // the company's folder
  xbase::TConnection& adsceSocial_TABELAS() { return conexaoTabelas_; }  // the shared FIRMA0
  xbase::TConnection& adsc_RAIZ() { return conexaoRaiz_; }  // the payroll product's root

  // Points the connections at their folders and connects them (an empty
  // folder leaves that connection unconnected); closes every dataset first.
  void Conecta(const std::string& empresa, const std::string& firma0, const std::string& raiz);
  void Desconecta();

  // The connection of a table (by table name, e.g. "FUNCAO"): the shared one
  // when its group's DADOS flag is "S" (read by AbreTabelas), else the
  // company's.
  xbase::TConnection& ConexaoDaTabela(std::string_view tabela);
  bool Compartilhada(TGrupoTabelas grupo) const;

  // ---- datasets and queries ---------------------------------------------
  // A dataset by name ("adst_FUNCIONARIOS"), created on its connection and
  // opened on first use; raises for an unknown name or a missing file.
  xbase::TTable& Tabela(std::string_view dataset);
  // A query by name, created on its connection with its text (not opened).
  xbase::TQuery& Consulta(std::string_view consulta);
  // Puts a query over a whole table (the employee query, the payroll-item
  // query) on the first row whose `campo` is `valor`: opened when closed,
  // and run again once when the row is not in it (a row appended since it
  // opened). Its rows are read as the file holds them when it moves
  // (xbase::TQuery), so a query kept open between presses shows what another
  // program wrote since. False when there is no such row.
  static bool LocalizaNaConsulta(xbase::TQuery& q, const char* campo, const xbase::TValue& valor);
  // A new query on the folder of `tabela` (the caller owns it).
  std::unique_ptr<xbase::TQuery> NovaConsulta(std::string_view tabela, std::string sql);
  // A new query with the catalogue's text of `consulta` (catalogo_dados.h),
  // on its table's folder (the caller owns it; not opened).
  std::unique_ptr<xbase::TQuery> NovaConsultaDoCatalogo(std::string_view consulta);
  // Closes a dataset (the next use opens it again).
  void FechaTabela(std::string_view dataset);
  // Tells the user, in one box, the rows a recovery of an interrupted write
  // left as another program wrote them since (xbase::TakeRowsNotReplayed):
  // what the program was writing there is not in them. Each opening of a
  // table asks (the recovery runs when a table it covers is opened).
  void InformaLinhasNaoRefeitas();

  xbase::TTable& adst_DADOS() { return Tabela("adst_DADOS"); }
  xbase::TTable& adst_S1000() { return Tabela("adst_S1000"); }
  xbase::TTable& adst_S1005() { return Tabela("adst_S1005"); }
  xbase::TTable& adst_S1020() { return Tabela("adst_S1020"); }
  xbase::TTable& adst_ES_PROCJ() { return Tabela("adst_ES_PROCJ"); }
  xbase::TTable& adst_ES_PROFS() { return Tabela("adst_ES_PROFS"); }
  xbase::TTable& adst_S2260() { return Tabela("adst_S2260"); }
  xbase::TTable& adst_S2298() { return Tabela("adst_S2298"); }
  xbase::TTable& adst_S1250() { return Tabela("adst_S1250"); }
  xbase::TTable& adst_S1260() { return Tabela("adst_S1260"); }
  xbase::TTable& adst_S1270() { return Tabela("adst_S1270"); }
  xbase::TTable& adst_S1280() { return Tabela("adst_S1280"); }
  xbase::TTable& adst_S1300() { return Tabela("adst_S1300"); }
  xbase::TTable& adst_FUNCIONARIOS() { return Tabela("adst_FUNCIONARIOS"); }
  xbase::TTable& adst_DEPENDENTES() { return Tabela("adst_DEPENDENTES"); }
  xbase::TTable& adst_FUNCAO() { return Tabela("adst_FUNCAO"); }
  xbase::TTable& adst_EVENTOS() { return Tabela("adst_EVENTOS"); }
  xbase::TTable& adst_FOPLANO() { return Tabela("adst_FOPLANO"); }
  xbase::TTable& adst_SECAO() { return Tabela("adst_SECAO"); }
  xbase::TTable& adst_SINDICATOS() { return Tabela("adst_SINDICATOS"); }
  xbase::TTable& adst_FOENTIDADE() { return Tabela("adst_FOENTIDADE"); }
  xbase::TTable& adst_FOHORESC() { return Tabela("adst_FOHORESC"); }
  xbase::TTable& adst_FOTABESC() { return Tabela("adst_FOTABESC"); }
  xbase::TTable& adst_FOHORAR() { return Tabela("adst_FOHORAR"); }
  xbase::TTable& adst_FOCADAUT() { return Tabela("adst_FOCADAUT"); }
  xbase::TTable& adst_FOAUTONOMO() { return Tabela("adst_FOAUTONOMO"); }
  xbase::TTable& adst_FOAVISOP() { return Tabela("adst_FOAVISOP"); }
  xbase::TTable& adst_FUNAFA() { return Tabela("adst_FUNAFA"); }
  xbase::TTable& adst_AUTAFA() { return Tabela("adst_AUTAFA"); }
  xbase::TTable& adst_FORECISA() { return Tabela("adst_FORECISA"); }
  xbase::TTable& ibdES1210PA() { return Tabela("ibdES1210PA"); }
  xbase::TTable& ibdES1210F() { return Tabela("ibdES1210F"); }
  xbase::TTable& ibdES1210IA() { return Tabela("ibdES1210IA"); }
  xbase::TTable& ibdFunciona() { return Tabela("ibdFunciona"); }
  xbase::TTable& adst_ES_HIST() { return Tabela("adst_ES_HIST"); }
  xbase::TTable& adst_ES_HINFB() { return Tabela("adst_ES_HINFB"); }
  xbase::TTable& adst_ES_HINFC() { return Tabela("adst_ES_HINFC"); }

  xbase::TQuery& adsq_FUNCIONARIOS() { return Consulta("adsq_FUNCIONARIOS"); }
  xbase::TQuery& adsq_SECAO() { return Consulta("adsq_SECAO"); }
  xbase::TQuery& adsq_Eventos() { return Consulta("adsq_Eventos"); }
  xbase::TQuery& adsq_FUNCAO() { return Consulta("adsq_FUNCAO"); }
  xbase::TQuery& adsq_SINDICATOS() { return Consulta("adsq_SINDICATOS"); }
  xbase::TQuery& adsq_FOHORARIO() { return Consulta("adsq_FOHORARIO"); }
  xbase::TQuery& adsq_FOHORESC() { return Consulta("adsq_FOHORESC"); }
  xbase::TQuery& adsq_FOTABESC() { return Consulta("adsq_FOTABESC"); }
  xbase::TQuery& adsq_Auxiliar_HORARIO() { return Consulta("adsq_Auxiliar_HORARIO"); }
  xbase::TQuery& adsq_FOTMP1() { return Consulta("adsq_FOTMP1"); }
  xbase::TQuery& adsq_FOTMPAgrupado() { return Consulta("adsq_FOTMPAgrupado"); }
  xbase::TQuery& adsq_FOTMP4() { return Consulta("adsq_FOTMP4"); }
  xbase::TQuery& adsq_FODEPEND() { return Consulta("adsq_FODEPEND"); }
  xbase::TQuery& adsq_FOREC_MOV() { return Consulta("adsq_FOREC_MOV"); }
  xbase::TQuery& adsq_LOCTRAB() { return Consulta("adsq_LOCTRAB"); }
  xbase::TQuery& adsq_s1250P() { return Consulta("adsq_s1250P"); }
  xbase::TQuery& adsq_s1250N() { return Consulta("adsq_s1250N"); }
  xbase::TQuery& adsq_s1250Adq() { return Consulta("adsq_s1250Adq"); }
  xbase::TQuery& adsq_s1260A() { return Consulta("adsq_s1260A"); }
  xbase::TQuery& adsq_s1260N() { return Consulta("adsq_s1260N"); }
  xbase::TQuery& adsq_s1260IndCom() { return Consulta("adsq_s1260IndCom"); }
  xbase::TQuery& ADSq_ES1200() { return Consulta("ADSq_ES1200"); }
  xbase::TQuery& ADSq_ES1200CPFMes() { return Consulta("ADSq_ES1200CPFMes"); }
  xbase::TQuery& ADSq_ES1210CPFMes() { return Consulta("ADSq_ES1210CPFMes"); }
  xbase::TQuery& ADSq_ES1200RE() { return Consulta("ADSq_ES1200RE"); }
  xbase::TQuery& ADSq_ES1200OE() { return Consulta("ADSq_ES1200OE"); }
  xbase::TQuery& ADSq_ES1200SA() { return Consulta("ADSq_ES1200SA"); }
  xbase::TQuery& ADSq_ES1200TotSA() { return Consulta("ADSq_ES1200TotSA"); }
  xbase::TQuery& ADSq_ES1210() { return Consulta("ADSq_ES1210"); }
  xbase::TQuery& ADSq_ES1210rp() { return Consulta("ADSq_ES1210rp"); }
  xbase::TQuery& ADSq_ES1210F() { return Consulta("ADSq_ES1210F"); }
  xbase::TQuery& ADSq_ES1210IA() { return Consulta("ADSq_ES1210IA"); }
  xbase::TQuery& ADSq_ES1210RF() { return Consulta("ADSq_ES1210RF"); }
  xbase::TQuery& ADSq_ES1210PA() { return Consulta("ADSq_ES1210PA"); }
  xbase::TQuery& adsq_Consulta_Protocolo_ES_HIST() {
    return Consulta("adsq_Consulta_Protocolo_ES_HIST");
  }
  xbase::TQuery& adsq_ES_HISTExporta() { return Consulta("adsq_ES_HISTExporta"); }
  xbase::TQuery& ibqAuxiliar() { return Consulta("ibqAuxiliar"); }

  // Reads the group flags of DADOS and opens the module's tables in the
  // order the window expects; false (after the error box) on failure. The
  // datasets of a group whose folder changes are made anew, so references
  // to datasets are taken after the company is open.
  bool AbreTabelas();
  // True from a successful AbreTabelas until the connections change: the
  // window reads no table before, nor after a failed company open.
  bool EmpresaAberta() const { return empresaAberta_; }

  // ---- the company's user lock --------------------------------------------
  // Holds the first ES_1000 row's record lock, on a handle of its own, until
  // LiberaEmpresa or the module goes away; false when another program (or
  // another connection) holds it. Edits of that row through the module's
  // other datasets are still admitted: the lock belongs to this connection.
  bool TravaEmpresa();
  void LiberaEmpresa();
  bool EmpresaTravada() const { return trava_ != nullptr; }

  // Joins the connected connections to `unidade`: their table writes until
  // it ends are made durable together (xbase::TWriteUnit).
  void JuntaUnidade(xbase::TWriteUnit& unidade);
  // Opens the dataset and checks its indexes against the table (their
  // counts and last rows); raises ETabelaDanificada naming the table when
  // one disagrees or cannot be read.
  void ConfereIndices(std::string_view dataset);

  // ---- installation copy ---------------------------------------------------
  // The copy identifier in CAMPO1 of the root folder's CONTROLE.KV,
  // deciphered with `decifra` (characters 1-2 and 4-6 of the text).
  template <class Decifra>
  std::string LeNomeCopia(Decifra decifra) {
    return CopiaDoControle(decifra(CampoControle()));
  }
  static std::string CopiaDoControle(const std::string& texto);

  // ---- the prompt the module reports through -------------------------------
  TPrompt& Prompt() { return prompt_; }
  // Shows "Situação Atípica encontrado no Sistema" and the error's message.
  void MostraSituacaoAtipica(const std::exception& e);

 private:
  xbase::TConnection& ConexaoDoGrupo(TGrupoTabelas grupo);
  std::string CampoControle();
  void FechaTudo();

  TPrompt& prompt_;
  xbase::TConnection conexaoEmpresa_;
  xbase::TConnection conexaoTabelas_;
  xbase::TConnection conexaoRaiz_;
  std::map<TGrupoTabelas, bool> compartilhado_;
  std::map<std::string, std::unique_ptr<xbase::TTable>> tabelas_;
  std::map<std::string, std::unique_ptr<xbase::TQuery>> consultas_;
  std::unique_ptr<xbase::TTable> trava_;
  bool empresaAberta_ = false;
};

// One look-up through the data module's query `consulta`: closed when taken and
// when the look-up ends, so each finds it as a new query would, while its
// statement, prepared once, serves the next look-up.
class TConsultaAvulsa {
 public:
  TConsultaAvulsa(TDMeSocial& dm, std::string_view consulta) : q_(dm.Consulta(consulta)) {
    q_.Close();
  }
  ~TConsultaAvulsa() { q_.Close(); }
  TConsultaAvulsa(const TConsultaAvulsa&) = delete;
  TConsultaAvulsa& operator=(const TConsultaAvulsa&) = delete;
  xbase::TQuery* operator->() { return &q_; }

 private:
  xbase::TQuery& q_;
};
