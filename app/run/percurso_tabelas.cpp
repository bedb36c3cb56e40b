// The table walks of the dispatcher: a register's rows read through one
// cursor, each row's record built by its key when the history says it is
// due. How each register is walked (its key column, its cap, what it says)
// is one constant per kind; the builders find their rows by the key.

#include "app/run/percurso_tabelas.h"

#include <optional>
#include <string>

#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/core/tipos_registro.h"
#include "app/run/partes_geracao.h"
#include "app/run/saida_rodada.h"
#include "foundation/util/text_utils.h"

namespace geracao {
namespace {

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

}  // namespace

void PercorreS1000(TGeracao& amb, const TEntradaRodada& e) {
  if (!e.construcao.excluiEmpregador) return Percorre(amb, e, kS1000);
  // Removing the employer: the company's row, once, whatever its state.
  amb.MostraProgresso() = true;
  TLinhasDaTabela linhas(amb, kS1000.tabela);
  linhas.Inicia(std::nullopt);
  amb.Constroi(TChaveRegistro{TConstrutor::S1000, linhas.Fim() ? std::string() : linhas.Codigo(),
                              linhas.Fim() ? 0 : linhas.Linha()});
}

void PercorreS1005(TGeracao& amb, const TEntradaRodada& e) {
  Percorre(amb, e, kS1005);
}
void PercorreS1010(TGeracao& amb, const TEntradaRodada& e) {
  Percorre(amb, e, kS1010);
}
void PercorreS1020(TGeracao& amb, const TEntradaRodada& e) {
  Percorre(amb, e, kS1020);
}
void PercorreS1030(TGeracao& amb, const TEntradaRodada& e) {
  Percorre(amb, e, kS1030);
}
void PercorreS1050(TGeracao& amb, const TEntradaRodada& e) {
  Percorre(amb, e, kS1050);
}
void PercorreS1070(TGeracao& amb, const TEntradaRodada& e) {
  Percorre(amb, e, kS1070);
}

}  // namespace geracao
