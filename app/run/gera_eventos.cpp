// The generation dispatcher: which events one run builds. Three roads, tried
// in order, each alone: the direct exclusion, the single record a shortcut
// prepared, and the walk over the run's event kinds (TEntradaRodada). Builders
// are reached through the run in progress, each with the key of the record
// it builds: the input's record, or one a walk yields (the walks read their
// registers; the builders find their rows by the key). Each kind of the walk
// is one row of kTipos.

#include "app/run/gera_eventos.h"

#include <optional>
#include <string>
#include <vector>

#include "app/core/atalhos_registro.h"
#include "app/core/catalogo_dados.h"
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
#include "app/run/saida_rodada.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

// The run's parts and its state in progress, as the walks use them.
struct TGeracao {
  TAmbienteRodada& amb;
  TRodadaEmCurso& rodada;
  TDMeSocial& DM() { return amb.DM(); }
  THistorico& Historico() { return amb.Historico(); }
  TRegistroLote& RegistroLote() { return amb.RegistroLote(); }
  TSaidaRodada& Saida() { return amb.Saida(); }
  TColetorValidacoes& ColetorValidacoes() { return amb.ColetorValidacoes(); }
  TContextoConstrucao& ContextoConstrucao() { return rodada.Contexto(); }
  // The progress switch of the run's input, which the walks set.
  bool& MostraProgresso() { return rodada.Contexto().entrada.eMostraMsgAguarde; }
  // The builder of the key's kind on its record: false when it found none.
  bool Constroi(const TChaveRegistro& registro) { return rodada.Constroi(registro); }
};

// The current row of a table or a query a walk reads, walked the same way.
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
  // The table's record number of the row (0 for a query's: its key alone
  // names it).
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
// Walks over one register (S-1000 .. S-1070): the register's rows, each
// yielding the key of its record when it is due.

// The rows of a register as its walk reads them: whose record each row is,
// and when it is due (envio_devido.h): its record type, its key column, and
// whether it keeps the eSocial mark CDES_REG.
struct TTabelaPercorrida {
  TConstrutor construtor;
  TCursor (*dados)(TGeracao&);
  const char* chave;
  int tipoReg;
  bool marca;
  // What else a row needs to be built (null: nothing).
  bool (*aceita)(TCursor&) = nullptr;
};

// What a walk that goes on over several runs counts against its cap.
enum class TLimite { LinhasDevidas, Eventos };

// A walk that goes on over several runs: it starts where the input says
// (TEntradaRodada::inicioPercurso), stops at its cap and says where
// (TParadaPercurso); its range line names the first due code and the code
// it stopped on ("Rubricas de:" ... " a " ...).
struct TLimitePercurso {
  TLimite conta;
  int maximo;
  bool aoValidar;  // the cap holds in validate-only runs too
  const char* faixa;
};

// What a walk says: the line when nothing was built, and the progress
// switch (TEntradaConstrucao::eMostraMsgAguarde) it sets.
struct TAvisosPercurso {
  const char* semRegistros = nullptr;
  bool ligaAntes = false;                // on before the walk
  std::optional<bool> depoisDoEvento{};  // after each event built
  bool desligaCadaLinha = false;         // off after every row
};

struct TPercursoTabela {
  TTabelaPercorrida tabela;
  // None: the whole register from its first row, in every run.
  std::optional<TLimitePercurso> limite{};
  TAvisosPercurso avisos{};
};

// The rows of a register in order, each with its record's key when it is
// due.
class TLinhasDaTabela {
 public:
  TLinhasDaTabela(TGeracao& amb, const TTabelaPercorrida& t) : amb_(amb), t_(t), c_(t.dados(amb)) {}
  // From the first row; from the row a walk stopped on (`inicio`), or past
  // the end when the walk reached it.
  void Inicia(const std::optional<TParadaPercurso>& inicio) {
    if (inicio && inicio->fim) {
      c_.Last();
      c_.Next();
    } else if (!inicio || !c_.GoTo(inicio->linha)) {
      c_.First();
    }
  }
  bool Fim() const { return c_.Eof(); }
  void Proxima() { c_.Next(); }
  std::string Codigo() const { return c_.Texto(t_.chave); }
  uint32_t Linha() const { return c_.RecNo(); }
  // The key of the row's record when it is due (none: it is not).
  std::optional<TChaveRegistro> Devida() {
    if (t_.aceita && !t_.aceita(c_)) return std::nullopt;
    const std::string codigo = Codigo();
    if (!RegistroDevido(amb_.Historico(), t_.tipoReg, codigo,
                        t_.marca ? c_.Inteiro("CDES_REG") : 0))
      return std::nullopt;
    return TChaveRegistro{t_.construtor, codigo, c_.RecNo()};
  }

 private:
  TGeracao& amb_;
  const TTabelaPercorrida& t_;
  TCursor c_;
};

bool RubricaAtiva(TCursor& c) {
  return c.Texto("STATUS_EVE") != "N";
}

bool FuncaoDescrita(TCursor& c) {
  return !TrimView(c.Texto("COD_FUNC")).empty() && !TrimView(c.Texto("DESC_FUNC")).empty();
}

// A register of numbered rows that keep the eSocial mark (the employer, the
// establishments, the allocations: the receipt is written back there),
// walked whole in every run with the progress lines on, and its line when
// nothing of it was built.
TPercursoTabela RegistroNumerado(TConstrutor construtor, TCursor (*dados)(TGeracao&),
                                 TTipoRegistro tipoReg, const char* semRegistros) {
  return {.tabela = {.construtor = construtor,
                     .dados = dados,
                     .chave = "NO_REG",
                     .tipoReg = Numero(tipoReg),
                     .marca = true},
          .avisos = {.semRegistros = semRegistros, .ligaAntes = true, .depoisDoEvento = true}};
}

const TPercursoTabela kS1000 = RegistroNumerado(
    TConstrutor::S1000, [](TGeracao& f) { return TCursor(f.DM().adst_S1000()); },
    TTipoRegistro::Empregador, "Evento 1000 sem registros informados");
const TPercursoTabela kS1005 = RegistroNumerado(
    TConstrutor::S1005, [](TGeracao& f) { return TCursor(f.DM().adst_S1005()); },
    TTipoRegistro::Estabelecimento, "Evento 1005 sem registros informados");
const TPercursoTabela kS1010{
    .tabela = {.construtor = TConstrutor::S1010,
               .dados = [](TGeracao& f) { return TCursor(f.DM().adst_EVENTOS()); },
               .chave = "CODIGO_EVE",
               .tipoReg = Numero(TTipoRegistro::Rubrica),
               .marca = false,
               .aceita = RubricaAtiva},
    .limite = TLimitePercurso{.conta = TLimite::LinhasDevidas,
                              .maximo = 48,
                              .aoValidar = false,
                              .faixa = "Rubricas de:"},
    .avisos = {.depoisDoEvento = false}};
const TPercursoTabela kS1020 = RegistroNumerado(
    TConstrutor::S1020, [](TGeracao& f) { return TCursor(f.DM().adst_S1020()); },
    TTipoRegistro::Lotacao, "Evento 1020 sem registros informados");
const TPercursoTabela kS1030{
    .tabela = {.construtor = TConstrutor::S1030,
               .dados = [](TGeracao& f) { return TCursor(f.DM().adst_FUNCAO()); },
               .chave = "COD_FUNC",
               .tipoReg = Numero(TTipoRegistro::Funcao),
               .marca = false,
               .aceita = FuncaoDescrita},
    .limite =
        TLimitePercurso{
            .conta = TLimite::Eventos, .maximo = 51, .aoValidar = true, .faixa = "Funções de:"},
    .avisos = {.depoisDoEvento = false}};
const TPercursoTabela kS1050{
    .tabela = {.construtor = TConstrutor::S1050,
               .dados = [](TGeracao& f) { return TCursor(Aberta(f.DM().adsq_FOTABESC())); },
               .chave = "COD_ESC",
               .tipoReg = Numero(TTipoRegistro::Horario),
               .marca = false},
    .avisos = {.semRegistros = "Evento 1050 sem registros informados",
               .ligaAntes = true,
               .depoisDoEvento = false}};
const TPercursoTabela kS1070{
    .tabela = {.construtor = TConstrutor::S1070,
               .dados = [](TGeracao& f) { return TCursor(f.DM().adst_ES_PROCJ()); },
               .chave = "COD_REG",
               .tipoReg = Numero(TTipoRegistro::Processo),
               .marca = true},
    .avisos = {.semRegistros = "Evento 1070 sem registros informados",
               .ligaAntes = true,
               .desligaCadaLinha = true}};

void Percorre(TGeracao& amb, const TEntradaRodada& e, const TPercursoTabela& p) {
  const TConstrutor tipo = p.tabela.construtor;
  const TLimitePercurso* limite = p.limite ? &*p.limite : nullptr;
  const TAvisosPercurso& avisos = p.avisos;
  TLinhasDaTabela linhas(amb, p.tabela);
  if (avisos.ligaAntes) amb.MostraProgresso() = true;
  // A walk that goes on over runs starts on the row its input names.
  const std::optional<TParadaPercurso>& inicio = e.inicioPercurso;
  linhas.Inicia(limite && inicio && inicio->tipo == tipo ? inicio : std::nullopt);
  const bool limitado = limite && (limite->aoValidar || !e.construcao.somenteValidar);
  int contador = 0, construidos = 0;
  std::string primeiro, ultimo;
  for (; !linhas.Fim(); linhas.Proxima()) {
    if (limite) ultimo = linhas.Codigo();
    if (const std::optional<TChaveRegistro> chave = linhas.Devida()) {
      if (limite && primeiro.empty()) primeiro = ultimo;
      if (limite && limite->conta == TLimite::LinhasDevidas) ++contador;
      if (amb.Constroi(*chave)) {
        ++construidos;
        if (limite && limite->conta == TLimite::Eventos) ++contador;
        if (avisos.depoisDoEvento) amb.MostraProgresso() = *avisos.depoisDoEvento;
      }
    }
    if (avisos.desligaCadaLinha) amb.MostraProgresso() = false;
    if (limitado && contador >= limite->maximo) {
      // The next run starts on this row.
      amb.rodada.ParadaPercurso() = TParadaPercurso{tipo, linhas.Linha()};
      break;
    }
  }
  if (limite && linhas.Fim()) amb.rodada.ParadaPercurso() = TParadaPercurso{tipo, 0, true};
  if (avisos.semRegistros && construidos == 0)
    amb.Saida().Linhas(TTextoRodada::Aguarde).Add(avisos.semRegistros);
  if (limite && limite->faixa && !primeiro.empty())
    amb.Saida()
        .Linhas(TTextoRodada::Aguarde)
        .Add(std::string(limite->faixa) + primeiro + " a " + ultimo);
}

void PercorreS1000(TGeracao& amb, const TEntradaRodada& e) {
  if (!e.construcao.excluiEmpregador) return Percorre(amb, e, kS1000);
  // Removing the employer: the company's row, once, whatever its state.
  amb.MostraProgresso() = true;
  TLinhasDaTabela linhas(amb, kS1000.tabela);
  linhas.Inicia(std::nullopt);
  amb.Constroi(TChaveRegistro{TConstrutor::S1000, linhas.Fim() ? std::string() : linhas.Codigo(),
                              linhas.Fim() ? 0 : linhas.Linha()});
}

// ---------------------------------------------------------------------------
// Worker walks of S-1200 and S-1210: the month's worker groups (the CPFs of
// the month's staging rows), each yielding the key of its CPF's event.

struct TTrabalhadoresPercorridos {
  TConstrutor construtor;
  const char* grupos;  // the month's CPFs
  const char* linhas;  // one CPF's rows of the month (catalogo_dados.h)
};

const TTrabalhadoresPercorridos kS1200{TConstrutor::S1200, "ADSq_ES1200CPFMes", "ADSq_ES1200CPF"};
const TTrabalhadoresPercorridos kS1210{TConstrutor::S1210, "ADSq_ES1210CPFMes", "ADSq_ES1210CPF"};
constexpr int kEventosPorLoteDeTrabalhadores = 49;

// The month's groups in the order of the month's CPF query, from the group
// a walk stopped on; each gives the keys of the bonds of its rows (the
// worker's type and code, the period, the apuration and the CPF), in a
// query of the walk's own.
class TGruposDoMes {
 public:
  TGruposDoMes(TGeracao& amb, const TTrabalhadoresPercorridos& p)
      : amb_(amb), p_(p), grupos_(amb.DM().Consulta(p.grupos)) {}
  // A query the walk opened is closed when it ends: the next press opens it
  // for its own month.
  ~TGruposDoMes() {
    if (aberta_) grupos_.Close();
  }
  // The batch step opened the query for its month and apuration, and walks
  // it by its rows; a "Gerar" press finds it closed, and the walk opens it
  // for the input's payroll month and apuration (S-1210: always monthly).
  void Abre(const TEntradaRodada& e) {
    if (grupos_.Active()) return;
    grupos_.ParamByName("xPeriodo") = xbase::TValue(TrimText(e.construcao.mesFolha));
    grupos_.ParamByName("xIndApur") = xbase::TValue(
        p_.construtor == TConstrutor::S1200 && e.construcao.apuracaoAnual ? "2" : "1");
    grupos_.Open();
    aberta_ = true;
  }
  // From the group `inicio` names (false: there is none), or from the
  // query's row as it stands.
  bool Inicia(const std::optional<TParadaPercurso>& inicio) {
    return !inicio || grupos_.SetRecNo(static_cast<int>(inicio->linha));
  }
  bool Fim() const { return grupos_.Eof(); }
  void Proximo() { grupos_.Next(); }
  uint32_t Linha() const { return static_cast<uint32_t>(grupos_.RecNo()); }
  std::vector<TChaveRegistro> Trabalhadores() {
    const xbase::TValue periodo = grupos_.FieldByName("PERAPUR").Value();
    const xbase::TValue apuracao = grupos_.FieldByName("INDAPUR").Value();
    const xbase::TValue cpf = grupos_.FieldByName("CPF").Value();
    const TDefConsulta& def = DefConsulta(p_.linhas);
    auto linhas = amb_.DM().NovaConsulta(def.tabela, def.sql);
    linhas->ParamByName("xPeriodo") = periodo;
    linhas->ParamByName("xIndApur") = apuracao;
    linhas->ParamByName("xCPF") = cpf;
    linhas->Open();
    auto texto = [&](const char* campo) { return TrimText(linhas->FieldByName(campo).AsString()); };
    std::vector<TChaveRegistro> chaves;
    for (linhas->First(); !linhas->Eof(); linhas->Next())
      chaves.push_back({.tipo = p_.construtor,
                        .codigo = texto("CODTRAB"),
                        .tipoTrabalhador = texto("TP_TRAB"),
                        .periodo = TrimText(periodo.AsString()),
                        .indApuracao = TrimText(apuracao.AsString()),
                        .cpf = TrimText(cpf.AsString())});
    return chaves;
  }

 private:
  TGeracao& amb_;
  const TTrabalhadoresPercorridos& p_;
  xbase::TQuery& grupos_;
  bool aberta_ = false;
};

bool SemValidacoes(TGeracao& amb) {
  return !amb.ColetorValidacoes().HaValidacoes();
}

// The key of a group's event when it is due: the CPF's event of the period
// and apuration is one, whichever bond the history filed it under, so it is
// due while no bond of the group has a receipt of the event's period or
// waits for an answer; it is built for the first bond the payroll tables
// have (the walk's own look-up: the builder finds the worker again by the
// key). None: not due, or no bond is registered.
std::optional<TChaveRegistro> EventoDevido(TGeracao& amb,
                                           const std::vector<TChaveRegistro>& vinculos) {
  TDMeSocial& dm = amb.DM();
  std::optional<TChaveRegistro> trabalhador;
  TRegistroNoHistorico historico;
  for (const TChaveRegistro& v : vinculos) {
    historico.vinculos.push_back({v.TipoRegTrabalhador(), v.codigo});
    if (trabalhador) continue;
    const xbase::TValue codigo(v.codigo);
    const bool cadastrado = v.tipoTrabalhador == "F"
                                ? dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {codigo})
                                : dm.adst_FOCADAUT().Locate({"CODCAD_AUT"}, {codigo});
    if (cadastrado) trabalhador = v;
  }
  if (!trabalhador) return std::nullopt;
  historico.tipoReg = trabalhador->TipoRegTrabalhador();
  historico.registro = trabalhador->codigo;
  historico.periodo = trabalhador->PeriodoDoEvento();
  if (!EventoDoPeriodoDevido(amb.Historico(), historico)) return std::nullopt;
  return trabalhador;
}

void PercorreTrabalhadores(TGeracao& amb, const TEntradaRodada& e,
                           const TTrabalhadoresPercorridos& p) {
  TContextoConstrucao& contexto = amb.ContextoConstrucao();
  contexto.grupo = 2;
  TGruposDoMes grupos(amb, p);
  grupos.Abre(e);
  // The walk goes on from the group the input names (the batch's runs, a
  // "Gerar" press after one that stopped at its cap); none: from the query's
  // row as it stands.
  const std::optional<TParadaPercurso>& inicio = e.inicioPercurso;
  if (!grupos.Inicia(inicio && inicio->tipo == p.construtor ? inicio : std::nullopt)) {
    amb.rodada.ParadaPercurso() = TParadaPercurso{p.construtor, 0, true};
    return;
  }
  int eventos = 0;
  for (; !grupos.Fim(); grupos.Proximo()) {
    // One event per group: its CPF's, which carries every row of the group.
    if (const std::optional<TChaveRegistro> chave = EventoDevido(amb, grupos.Trabalhadores())) {
      contexto.estado.sTipoTrabalhador = chave->tipoTrabalhador;
      if (amb.Constroi(*chave)) ++eventos;
    }
    // The walk ends on this group: the next run goes on after it.
    if (!SemValidacoes(amb) || eventos >= kEventosPorLoteDeTrabalhadores) {
      amb.rodada.ParadaPercurso() = TParadaPercurso{p.construtor, grupos.Linha()};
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

// A kind built once, without a record of its own (the periodic events'
// reopening, closing and contingency totals): its key names the payroll
// month.
template <TConstrutor C>
void UmaVez(TGeracao& amb, const TEntradaRodada& e) {
  amb.Constroi(TChaveRegistro{.tipo = C, .periodo = e.construcao.mesFolha});
}

// The record of a kind built once the input names: a batch step's, or the
// one the "Gerar" page's box of the kind names (none: neither).
const TChaveRegistro* RegistroDoTipo(const TEntradaRodada& e, TConstrutor tipo) {
  if (e.chaveUmaVez && e.chaveUmaVez->tipo == tipo) return &*e.chaveUmaVez;
  for (const TChaveRegistro& r : e.registrosDasCaixas)
    if (r.tipo == tipo) return &r;
  return nullptr;
}

// A kind built once for the record the input names (an admission, a worker
// without bond, a leave), in the lot group of its kind, and only while the
// service has no event of it: a press of the page's box twice, or after the
// record went through another road, sends it once. The builder finds the
// record by its key. Each ticked kind builds its own record.
template <TConstrutor C>
void RegistroUmaVez(TGeracao& amb, const TEntradaRodada& e) {
  TLinhas& aguarde = amb.Saida().Linhas(TTextoRodada::Aguarde);
  const TAtalhoRegistro* atalho = AtalhoDoConstrutor(C);
  const TChaveRegistro* indicado = RegistroDoTipo(e, C);
  if (!indicado || !atalho) {
    aguarde.Add(TituloAtalho(atalho ? Numero(atalho->codigo) : 0) +
                ": nenhum registro indicado, nada é enviado.");
    return;
  }
  const TChaveRegistro& registro = *indicado;
  amb.ContextoConstrucao().grupo = atalho->grupo;
  aguarde.Add(registro.Nome());
  TRecusaEnvio recusa =
      RecusaEnvioRepetido(amb.Historico(), amb.RegistroLote(), registro.Chave(), registro.Nome(),
                          e.construcao.operacao, e.construcao.recibo);
  if (recusa.Recusado()) {
    amb.rodada.Recusa() = std::move(recusa);
    return;
  }
  amb.Constroi(registro);
}

template <const TPercursoTabela& P>
void Registro(TGeracao& amb, const TEntradaRodada& e) {
  Percorre(amb, e, P);
}

template <const TTrabalhadoresPercorridos& P>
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
    {TConstrutor::S2200, RegistroUmaVez<TConstrutor::S2200>, false},
    {TConstrutor::S2300, RegistroUmaVez<TConstrutor::S2300>, false},
    {TConstrutor::S2230, RegistroUmaVez<TConstrutor::S2230>, false},
};

// The kinds of the input a kind that ends the walk left out: each named,
// with why, so that no ticked box is passed over unsaid.
void NomeiaNaoAlcancados(TGeracao& amb, const TEntradaRodada& e, const TTipoVarrido* encerrou) {
  for (const TTipoVarrido* t = encerrou + 1; t != std::end(kTipos); ++t) {
    if (!e.Inclui(t->tipo)) continue;
    Avisa(amb.Saida(), CodigoEventoConstrutor(t->tipo) + ": não gerado neste envio (o " +
                           CodigoEventoConstrutor(encerrou->tipo) +
                           " encerra a geração); envie-o em outro envio.");
  }
}

// ---------------------------------------------------------------------------
// The single record of a shortcut: its builder on the record's key (as its
// preparation found it), in its event's batch group.

void GeraAtalho(TGeracao& amb, const TRegistroArmado& armado) {
  amb.MostraProgresso() = false;
  const TAtalhoRegistro* a = AtalhoRegistro(armado.atalho);
  if (!a) return;
  amb.ContextoConstrucao().grupo = a->grupo;
  if (armado.chave.tipo != *a->construtor) {
    amb.Saida()
        .Linhas(TTextoRodada::Aguarde)
        .Add(armado.Nome() + ": registro não encontrado, nada é enviado.");
    return;
  }
  amb.Constroi(armado.chave);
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
    // The exclusion page names the excluded event; the key only its kind.
    amb.Constroi(TChaveRegistro{TConstrutor::S3000});
    return;
  }
  // A single record is sent alone, whatever kinds the pages have ticked: one
  // of them in its lot would go out under the record's group (a table kind
  // in a non-periodic lot is refused whole) or be sent without being asked.
  if (entrada.registroArmado) {
    GeraAtalho(amb, *entrada.registroArmado);
    return;
  }
  // The lot goes in the group of the kinds walked (the run refuses kinds of
  // two groups before it starts: TGeracaoEnvio); builders may change it.
  if (const std::optional<int> grupo = entrada.GrupoDosTipos())
    amb.ContextoConstrucao().grupo = *grupo;
  for (const TTipoVarrido& tipo : kTipos) {
    if (!entrada.Inclui(tipo.tipo)) continue;
    tipo.gera(amb, entrada);
    if (tipo.encerra) {
      NomeiaNaoAlcancados(amb, entrada, &tipo);
      break;
    }
  }
}
