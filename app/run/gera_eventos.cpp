// The generation dispatcher: which events one run builds. Three roads, tried
// in order, each alone: the direct exclusion, the single record a shortcut
// prepared, and the walk over the run's event kinds (TEntradaRodada). Builders
// are reached through the run in progress; each kind of the walk is one row of kTipos.

#include "app/run/gera_eventos.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "app/core/atalhos_registro.h"
#include "app/core/coletor_validacoes.h"
#include "app/core/contexto_construcao.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/core/tipos_registro.h"
#include "app/run/ambiente_rodada.h"
#include "app/run/rodada_em_curso.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

// The run's parts and its state in progress, as the walks use them.
struct TGeracao {
  TAmbienteRodada& amb;
  TRodadaEmCurso& rodada;
  TDMeSocial& DM() { return amb.DM(); }
  TSaidaRodada& Saida() { return amb.Saida(); }
  TColetorValidacoes& ColetorValidacoes() { return amb.ColetorValidacoes(); }
  TContextoConstrucao& ContextoConstrucao() { return rodada.Contexto(); }
  // The progress switch of the run's input, which the walks set.
  bool& MostraProgresso() { return rodada.Contexto().entrada.eMostraMsgAguarde; }
  void Constroi(TConstrutor construtor, const std::string& argumento = {}) {
    rodada.Constroi(construtor, argumento);
  }
};

// The current row of a table or a query, walked the same way.
class TCursor {
 public:
  explicit TCursor(xbase::TTable& t) : tabela_(&t) {}
  explicit TCursor(xbase::TQuery& q) : consulta_(&q) {}
  void First() { tabela_ ? tabela_->First() : consulta_->First(); }
  void Last() { tabela_ ? tabela_->Last() : consulta_->Last(); }
  void Next() { tabela_ ? tabela_->Next() : consulta_->Next(); }
  bool Eof() const { return tabela_ ? tabela_->Eof() : consulta_->Eof(); }
  std::string Texto(std::string_view campo) const {
    std::string t =
        tabela_ ? tabela_->FieldByName(campo).AsString() : consulta_->FieldByName(campo).AsString();
    t.resize(TrimRightView(t).size());
    return t;
  }
  // A table's row by its record number (false: none, or a query).
  bool GoTo(uint32_t linha) { return tabela_ && tabela_->GoTo(linha); }
  uint32_t RecNo() const { return tabela_ ? tabela_->RecNo() : 0; }
  int64_t Inteiro(std::string_view campo) const {
    return tabela_ ? tabela_->FieldByName(campo).AsInteger()
                   : consulta_->FieldByName(campo).AsInteger();
  }

 private:
  xbase::TTable* tabela_ = nullptr;
  xbase::TQuery* consulta_ = nullptr;
};

xbase::TQuery& Aberta(xbase::TQuery& q) {
  if (!q.Active()) q.Open();
  return q;
}

// ---------------------------------------------------------------------------
// Walks over one register (S-1000 .. S-1070)

// What a walk counts against its cap.
enum class TLimite { Nenhum, LinhasDevidas, Eventos };

struct TPercursoTabela {
  TConstrutor construtor;
  TCursor (*dados)(TGeracao&);
  bool doInicio;  // from the first row (else from the input's inicioPercurso)
  // The row's record for what is due (envio_devido.h): its record type, its
  // key column, and whether it keeps the eSocial mark CDES_REG.
  int tipoReg;
  const char* chave;
  bool marca;
  // What else a row needs to be built (null: nothing).
  bool (*aceita)(TGeracao&, TCursor&) = nullptr;
  TLimite limite = TLimite::Nenhum;
  int maximo = 0;
  bool limiteAoValidar = true;          // the cap holds in validate-only runs too
  const char* semRegistros = nullptr;   // line when nothing was built
  const char* faixa = nullptr;          // "Rubricas de:": first due code " a " stopping code
  const char* campoChave = nullptr;     // the code of the range line
  bool aguardeAntes = false;            // progress lines on before the walk
  std::optional<bool> aguardeDepois{};  // progress lines after each event
  bool aguardeFalsoCadaLinha = false;   // progress lines off after every row
};

bool RubricaAtiva(TGeracao&, TCursor& c) {
  return c.Texto("STATUS_EVE") != "N";
}

bool FuncaoDescrita(TGeracao&, TCursor& c) {
  return !TrimView(c.Texto("COD_FUNC")).empty() && !TrimView(c.Texto("DESC_FUNC")).empty();
}

bool Devido(TGeracao& amb, const TPercursoTabela& p, TCursor& c) {
  if (p.aceita && !p.aceita(amb, c)) return false;
  return RegistroDevido(amb.DM(), p.tipoReg, c.Texto(p.chave), p.marca ? c.Inteiro("CDES_REG") : 0);
}

// The payroll-item query is positioned on the walked item before S-1010 is
// built; its rows are indexed once per walk, so no item is searched row by
// row.
class TIndiceConsulta {
 public:
  TIndiceConsulta(xbase::TQuery& q, std::string_view campo) : q_(q) {
    Aberta(q_);
    int i = q_.FieldIndex(campo);
    if (i < 0) return;
    for (q_.First(); !q_.Eof(); q_.Next())
      linhas_.emplace(std::string(TrimRightView(q_.Cell(i).AsString())), q_.RecNo());
  }
  bool Posiciona(const std::string& chave) {
    auto it = linhas_.find(chave);
    if (it == linhas_.end()) return false;
    q_.SetRecNo(it->second);
    return true;
  }

 private:
  xbase::TQuery& q_;
  std::unordered_map<std::string, int> linhas_;
};

const TPercursoTabela kS1000{.construtor = TConstrutor::S1000,
                             .dados = [](TGeracao& f) { return TCursor(f.DM().adst_S1000()); },
                             .doInicio = true,
                             .tipoReg = Numero(TTipoRegistro::Empregador),
                             .chave = "NO_REG",
                             .marca = true,
                             .semRegistros = "Evento 1000 sem registros informados",
                             .aguardeAntes = true,
                             .aguardeDepois = true};
const TPercursoTabela kS1005{.construtor = TConstrutor::S1005,
                             .dados = [](TGeracao& f) { return TCursor(f.DM().adst_S1005()); },
                             .doInicio = true,
                             .tipoReg = Numero(TTipoRegistro::Estabelecimento),
                             .chave = "NO_REG",
                             .marca = true,
                             .semRegistros = "Evento 1005 sem registros informados",
                             .aguardeAntes = true,
                             .aguardeDepois = true};
const TPercursoTabela kS1010{.construtor = TConstrutor::S1010,
                             .dados = [](TGeracao& f) { return TCursor(f.DM().adst_EVENTOS()); },
                             .doInicio = false,
                             .tipoReg = Numero(TTipoRegistro::Rubrica),
                             .chave = "CODIGO_EVE",
                             .marca = false,
                             .aceita = RubricaAtiva,
                             .limite = TLimite::LinhasDevidas,
                             .maximo = 48,
                             .limiteAoValidar = false,
                             .faixa = "Rubricas de:",
                             .campoChave = "CODIGO_EVE",
                             .aguardeDepois = false};
// The allocations walk their own register: the builder reads the current
// ES_1020 row, and the receipt is written back there.
const TPercursoTabela kS1020{.construtor = TConstrutor::S1020,
                             .dados = [](TGeracao& f) { return TCursor(f.DM().adst_S1020()); },
                             .doInicio = true,
                             .tipoReg = Numero(TTipoRegistro::Lotacao),
                             .chave = "NO_REG",
                             .marca = true,
                             .semRegistros = "Evento 1020 sem registros informados",
                             .aguardeAntes = true,
                             .aguardeDepois = true};
const TPercursoTabela kS1030{.construtor = TConstrutor::S1030,
                             .dados = [](TGeracao& f) { return TCursor(f.DM().adst_FUNCAO()); },
                             .doInicio = false,
                             .tipoReg = Numero(TTipoRegistro::Funcao),
                             .chave = "COD_FUNC",
                             .marca = false,
                             .aceita = FuncaoDescrita,
                             .limite = TLimite::Eventos,
                             .maximo = 51,
                             .faixa = "Funções de:",
                             .campoChave = "COD_FUNC",
                             .aguardeDepois = false};
const TPercursoTabela kS1050{
    .construtor = TConstrutor::S1050,
    .dados = [](TGeracao& f) { return TCursor(Aberta(f.DM().adsq_FOTABESC())); },
    .doInicio = true,
    .tipoReg = Numero(TTipoRegistro::Horario),
    .chave = "COD_ESC",
    .marca = false,
    .semRegistros = "Evento 1050 sem registros informados",
    .aguardeAntes = true,
    .aguardeDepois = false};
const TPercursoTabela kS1070{.construtor = TConstrutor::S1070,
                             .dados = [](TGeracao& f) { return TCursor(f.DM().adst_ES_PROCJ()); },
                             .doInicio = true,
                             .tipoReg = Numero(TTipoRegistro::Processo),
                             .chave = "COD_REG",
                             .marca = true,
                             .semRegistros = "Evento 1070 sem registros informados",
                             .aguardeAntes = true,
                             .aguardeFalsoCadaLinha = true};

void Percorre(TGeracao& amb, const TEntradaRodada& e, const TPercursoTabela& p) {
  TCursor c = p.dados(amb);
  if (p.aguardeAntes) amb.MostraProgresso() = true;
  // A walk that goes on over runs starts on the row its input names.
  const std::optional<TParadaPercurso>& inicio = e.inicioPercurso;
  const bool continua = !p.doInicio && inicio && inicio->tipo == p.construtor;
  if (continua && inicio->fim) {
    c.Last();  // the last run walked it all
    c.Next();
  } else if (!continua || !c.GoTo(inicio->linha)) {
    c.First();
  }
  std::optional<TIndiceConsulta> rubricas;
  if (p.construtor == TConstrutor::S1010) rubricas.emplace(amb.DM().adsq_Eventos(), "CODIGO_EVE");
  const bool limitado =
      p.limite != TLimite::Nenhum && (p.limiteAoValidar || !e.construcao.somenteValidar);
  int contador = 0, construidos = 0;
  std::string primeiro, ultimo;
  while (!c.Eof()) {
    if (p.campoChave) ultimo = c.Texto(p.campoChave);
    if (Devido(amb, p, c)) {
      if (p.campoChave && primeiro.empty()) primeiro = ultimo;
      if (p.limite == TLimite::LinhasDevidas) ++contador;
      if (!rubricas || rubricas->Posiciona(c.Texto("CODIGO_EVE"))) {
        amb.Constroi(p.construtor);
        ++construidos;
        if (p.limite == TLimite::Eventos) ++contador;
        if (p.aguardeDepois) amb.MostraProgresso() = *p.aguardeDepois;
      }
    }
    if (p.aguardeFalsoCadaLinha) amb.MostraProgresso() = false;
    if (limitado && contador >= p.maximo) {
      // The next run starts on this row.
      amb.rodada.ParadaPercurso() = TParadaPercurso{p.construtor, c.RecNo()};
      break;
    }
    c.Next();
  }
  if (!p.doInicio && c.Eof()) amb.rodada.ParadaPercurso() = TParadaPercurso{p.construtor, 0, true};
  if (p.semRegistros && construidos == 0)
    amb.Saida().Linhas(TTextoRodada::Aguarde).Add(p.semRegistros);
  if (p.faixa && !primeiro.empty())
    amb.Saida().Linhas(TTextoRodada::Aguarde).Add(std::string(p.faixa) + primeiro + " a " + ultimo);
}

void PercorreS1000(TGeracao& amb, const TEntradaRodada& e) {
  if (!e.construcao.excluiEmpregador) return Percorre(amb, e, kS1000);
  // Removing the employer: the company's row, once, whatever its state.
  amb.MostraProgresso() = true;
  amb.DM().adst_S1000().First();
  amb.Constroi(TConstrutor::S1000);
}

// ---------------------------------------------------------------------------
// Worker groups of S-1200 and S-1210

struct TPercursoTrabalhadores {
  TConstrutor construtor;
  const char* detalhe;  // the detail query, rewritten for one worker
  const char* outra;    // the other kind's detail query, closed as well
  const char* grupos;   // the month's workers, opened by the caller
  const char* sql;
  const char* paramPeriodo;
  int tipoEmpregado, tipoSemVinculo;
};

const TPercursoTrabalhadores kS1200{
    TConstrutor::S1200,
    "ADSq_ES1200",
    "ADSq_ES1210",
    "ADSq_ES1200CPFMes",
    "select * from ES1200 \nWHERE perapur = :xPeriodo and INDAPUR= :xIndApur and CPF = "
    ":xCPF\nORDER BY  PERAPUR,CPF,CODCATEG,IDEDMDEV",
    "xPeriodo",
    Numero(TTipoRegistro::Remuneracao),
    Numero(TTipoRegistro::RemuneracaoSemVinculo)};
const TPercursoTrabalhadores kS1210{
    TConstrutor::S1210,
    "ADSq_ES1210",
    "ADSq_ES1200",
    "ADSq_ES1210CPFMes",
    "select * from ES1210                    \nWHERE perapur = :xPerApur and INDAPUR= :xIndApur "
    "AND CPF = :xCPF",
    "xPerApur",
    Numero(TTipoRegistro::Pagamentos),
    Numero(TTipoRegistro::PagamentosSemVinculo)};
constexpr int kEventosPorLoteDeTrabalhadores = 49;

bool SemValidacoes(TGeracao& amb) {
  return !amb.ColetorValidacoes().HaValidacoes();
}

void PercorreTrabalhadores(TGeracao& amb, const TEntradaRodada& e,
                           const TPercursoTrabalhadores& p) {
  TDMeSocial& dm = amb.DM();
  TContextoConstrucao& contexto = amb.ContextoConstrucao();
  std::string& tipoTrabalhador = contexto.estado.sTipoTrabalhador;
  contexto.grupo = 2;
  dm.Consulta(p.outra).Close();
  xbase::TQuery& detalhe = dm.Consulta(p.detalhe);
  detalhe.Close();
  detalhe.SetSQL(p.sql);
  xbase::TQuery& grupos = dm.Consulta(p.grupos);
  if (!grupos.Active()) return;  // the month's query is opened by the caller
  // The walk goes on from the group the input names (the batch's runs);
  // none: from the query's row as it stands.
  const std::optional<TParadaPercurso>& inicio = e.inicioPercurso;
  if (inicio && inicio->tipo == p.construtor && !grupos.SetRecNo(static_cast<int>(inicio->linha))) {
    amb.rodada.ParadaPercurso() = TParadaPercurso{p.construtor, 0, true};
    return;
  }
  int eventos = 0;
  for (; !grupos.Eof(); grupos.Next()) {
    const xbase::TValue periodo = grupos.FieldByName("PERAPUR").Value();
    detalhe.Close();
    detalhe.ParamByName(p.paramPeriodo) = periodo;
    detalhe.ParamByName("xIndApur") = grupos.FieldByName("INDAPUR").Value();
    detalhe.ParamByName("xCPF") = grupos.FieldByName("CPF").Value();
    detalhe.Open();
    for (detalhe.First(); !detalhe.Eof(); detalhe.Next()) {
      tipoTrabalhador = detalhe.FieldByName("TP_TRAB").AsString();
      const std::string trabalhador = detalhe.FieldByName("CODTRAB").AsString();
      const bool empregado = tipoTrabalhador == "F";
      const bool achou =
          empregado ? dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(trabalhador)})
                    : dm.adst_FOCADAUT().Locate({"CODCAD_AUT"}, {xbase::TValue(trabalhador)});
      const int tipo = empregado ? p.tipoEmpregado : p.tipoSemVinculo;
      if (achou && RegistroDevidoNoPeriodo(dm, tipo, trabalhador, periodo.AsString())) {
        amb.Constroi(p.construtor, trabalhador);
        ++eventos;
      }
      if (!SemValidacoes(amb)) break;
      if (detalhe.Eof()) break;  // the builder walked the worker's rows
    }
    // The walk ends on this group: the next run goes on after it.
    if (!SemValidacoes(amb) || eventos >= kEventosPorLoteDeTrabalhadores) {
      amb.rodada.ParadaPercurso() =
          TParadaPercurso{p.construtor, static_cast<uint32_t>(grupos.RecNo())};
      return;
    }
  }
  amb.rodada.ParadaPercurso() = TParadaPercurso{p.construtor, 0, true};
}

// ---------------------------------------------------------------------------
// The walk over the input's kinds: one row per kind, in this order.

struct TTipoVarrido {
  TConstrutor tipo;
  void (*gera)(TGeracao&, const TEntradaRodada&);
  bool encerra;  // the walk ends after this kind
};

// The register of a kind built once, on the record the input names: false
// when it has no such record.
bool PosicionaRegistro(TGeracao& amb, const TRegistroRodada& r) {
  TDMeSocial& dm = amb.DM();
  const xbase::TValue codigo(r.codigo);
  switch (r.tipo) {
    case TConstrutor::S2200: {
      // The builder reads the employee from the query and the table.
      if (!dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {codigo})) return false;
      xbase::TQuery& q = dm.adsq_FUNCIONARIOS();
      return !q.Active() || q.Locate({"CODIGO_FUN"}, {codigo});
    }
    case TConstrutor::S2300:
      return dm.adst_FOCADAUT().Locate({"CODCAD_AUT"}, {codigo});
    case TConstrutor::S2230: {
      // The leave's row, when the input names it, must still be that leave.
      xbase::TTable& afastamentos = dm.adst_FUNAFA();
      if (r.linha == 0) return afastamentos.Locate({"CODIGO_AFA"}, {codigo});
      return afastamentos.GoTo(r.linha) &&
             (r.codigo.empty() ||
              TrimRightView(afastamentos.FieldByName("CODIGO_AFA").AsString()) == r.codigo);
    }
    default:
      return false;
  }
}

// A kind built once, without a record of its own (the periodic events'
// reopening, closing and contingency totals).
template <TConstrutor C>
void UmaVez(TGeracao& amb, const TEntradaRodada&) {
  amb.Constroi(C);
}

// A kind built once for the record the input names (an admission, a worker
// without bond, a leave), in the lot group of its kind, and only while the
// service has no event of it: a press of the page's box twice, or after the
// record went through another road, sends it once.
template <TConstrutor C>
void RegistroUmaVez(TGeracao& amb, const TEntradaRodada& e) {
  TLinhas& aguarde = amb.Saida().Linhas(TTextoRodada::Aguarde);
  const TAtalhoRegistro* atalho = AtalhoDoConstrutor(C);
  if (!e.registro || e.registro->tipo != C || !atalho) {
    aguarde.Add(TituloAtalho(atalho ? Numero(atalho->codigo) : 0) +
                ": nenhum registro indicado, nada é enviado.");
    return;
  }
  const TRegistroRodada& registro = *e.registro;
  amb.ContextoConstrucao().grupo = atalho->grupo;
  aguarde.Add(registro.Nome());
  if (!PosicionaRegistro(amb, registro)) {
    aguarde.Add(registro.Nome() + ": registro não encontrado, nada é enviado.");
    return;
  }
  TRecusaEnvio recusa = RecusaEnvioRepetido(amb.DM(), registro.Chave(), registro.Nome(),
                                            e.construcao.operacao, e.construcao.recibo);
  if (recusa.Recusado()) {
    amb.rodada.Recusa() = std::move(recusa);
    return;
  }
  amb.Constroi(C);
}

template <const TPercursoTabela& P>
void Registro(TGeracao& amb, const TEntradaRodada& e) {
  Percorre(amb, e, P);
}

template <const TPercursoTrabalhadores& P>
void Trabalhadores(TGeracao& amb, const TEntradaRodada& e) {
  PercorreTrabalhadores(amb, e, P);
}

const TTipoVarrido kTipos[] = {
    {TConstrutor::S1000, PercorreS1000, false},
    {TConstrutor::S1005, Registro<kS1005>, false},
    {TConstrutor::S1010, Registro<kS1010>, true},
    {TConstrutor::S1020, Registro<kS1020>, false},
    {TConstrutor::S1030, Registro<kS1030>, true},
    {TConstrutor::S1050, Registro<kS1050>, true},
    {TConstrutor::S1070, Registro<kS1070>, true},
    {TConstrutor::S1200, Trabalhadores<kS1200>, true},
    {TConstrutor::S1210, Trabalhadores<kS1210>, true},
    {TConstrutor::S1295, UmaVez<TConstrutor::S1295>, false},
    {TConstrutor::S1298, UmaVez<TConstrutor::S1298>, false},
    {TConstrutor::S1299, UmaVez<TConstrutor::S1299>, false},
    {TConstrutor::S2200, RegistroUmaVez<TConstrutor::S2200>, true},
    {TConstrutor::S2300, RegistroUmaVez<TConstrutor::S2300>, true},
    {TConstrutor::S2230, RegistroUmaVez<TConstrutor::S2230>, true},
};

// ---------------------------------------------------------------------------
// The single record of a shortcut: its builder, in its event's batch group.

void GeraAtalho(TGeracao& amb, const TEntradaRodada& e) {
  amb.MostraProgresso() = false;
  const TAtalhoRegistro* a = AtalhoRegistro(e.atalho);
  if (!a) return;
  amb.ContextoConstrucao().grupo = a->grupo;
  // The worker of a remuneration record is its key in the input.
  std::string argumento;
  if (a->construtor == TConstrutor::S1200) argumento = e.chaveRegistro.registro;
  amb.Constroi(*a->construtor, argumento);
}

}  // namespace

void GeraEventosSelecionados(TAmbienteRodada& ambiente, TRodadaEmCurso& rodada,
                             const TEntradaRodada& entrada) {
  TGeracao amb{ambiente, rodada};
  if (entrada.exclusaoDireta) {
    // S-3000 appends no send row of its own, and no builder appended one on
    // this road: the row is appended here (which also counts the event), so
    // the exclusion's receipt reaches the history like every sent event's.
    amb.ContextoConstrucao().estado.sEvento_Codigo = "S-3000";
    amb.ContextoConstrucao().RegistraEventoLote(TModoLancamento::mlExclusao, 0,
                                                "Exclusão " + entrada.construcao.EventoExclusao(),
                                                "S-3000", "");
    amb.Constroi(TConstrutor::S3000);
    return;
  }
  // A single record is sent alone, whatever kinds the pages have ticked: one
  // of them in its lot would go out under the record's group (a table kind
  // in a non-periodic lot is refused whole) or be sent without being asked.
  if (entrada.registroAtalho) {
    GeraAtalho(amb, entrada);
    return;
  }
  for (const TTipoVarrido& tipo : kTipos) {
    if (!entrada.Inclui(tipo.tipo)) continue;
    tipo.gera(amb, entrada);
    if (tipo.encerra) break;
  }
}
