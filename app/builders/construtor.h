#pragma once
// The builder framework: what every builder shares.
//
// A builder turns one record into one event object. It takes the record's
// key (TChaveRegistro, app/core/chave_registro.h: the kind, the key
// column's value, the row where the code alone does not tell one, the
// worker, period and CPF of a remuneration or payment) and reads the rows
// found by it, in every table and query it reads (EncontraRegistro,
// localiza_registro.h, which the builders' table runs before the builder):
// a row some other step left current never stands for the record. A key
// that names no record gives a line in the wait window ("<name>: registro
// não encontrado, nada é enviado.") and the builder is not called: no send
// row, no event. The builder appends one send row, adds one event
// to its list of the eSocial component and fills it, recording a validation
// line for every missing or unusable value (it never stops the run and
// never raises for bad data). It sees the application only through its
// context (TApoioConstrucao, apoio_construcao.h, over
// app/core/contexto_construcao.h): never the window. Its steps always run in
// this order; the framework does all but the last two:
//
//   0. the record's rows, found by its key             EncontraRegistro (the table)
//   1. builder state: i_TIPO_REG, sEvento_Codigo, sEvento_Descricao (and
//      the input's eMostraMsgAguarde for S-1000/S-1020, the batch group for the kinds
//      that fix it)                                     IniciaEvento
//   2. the progress line                                IniciaEvento
//   3. the send row (operation, record type, key, code, TIPO) IniciaEvento
//   4. exclusion: for the kinds of the exclusion page, operation index 2
//      builds an S-3000 of the same record (GeraS3000, through the context's
//      builder table) instead                           ExclusaoGeraS3000
//   5. one new event of the kind's list                 AdicionaEvento
//   6. its Id, unique in the run, with the record's sequence
//   7. ideEvento: environment, emitter, version "1.0"; rectification for the
//      kinds that have it; ModoLancamento for the table events
//   8. ideEmpregador: CNPJ and the employer's registration
//   9. the record's fields, through TLeitor (leitor.h) and the mappers
//      (mapeador.h, TApoioConstrucao::Busca*)
//  10. the validation lines of the mandatory values (ChecaCampoObrigatorio)
//
// Writing a builder (one file per family under app/builders/, e.g.
// tabelas.cpp for S-1010..S-1070):
//
//   void TConstrutoresEventos::GeraS1030(const TChaveRegistro& chave) {
//     TLeitor r(*this, DM().adst_FUNCAO());                         // on the key's row
//     const std::string cod = r.Texto("COD_FUNC");
//     auto* e = Prologo(*this, chave, {"Funções ", cod, SequencialDe(r, "COD_FUNC")},
//                       Eventos().Tabelas.S1030);
//     if (!e) return;  // an S-3000 was built instead (not for table kinds)
//     e->infoCargo.ideCargo.CodCargo = r.Texto("CD_ESOCIAL");       // step 9
//     ... = PeriodoValidade(*this, r, "INI_VALID", "FIM_VALID");
//     ChecaCampoObrigatorio("NmCargo", e->...NmCargo, "");           // step 10
//   }
//
// declaring it in construtores_eventos.h, teaching EncontraRegistro
// (localiza_registro.cpp) where the kind's rows are, and registering it: one
// row in app/builders/tabela_construtores.cpp,
//
//   {TConstrutor::S1030, &TConstrutoresEventos::GeraS1030},
//
// The kind's record type, send-row TIPO and exclusion/rectification columns
// come from PerfilEvento (perfis_eventos.cpp); a builder whose record type or
// TIPO depends on the row (S-1200: 52 or 65) passes them in
// TRegistroConstruido. A builder that checks something between the send row
// and the exclusion (S-2200, S-1200: ChecaCadastrosFuncionario) passes it as
// `antesDaExclusao`, or calls the three steps itself.
//
// Rules of the house:
//  - Read payroll columns through TLeitor, never FieldByName(..).AsInteger()
//    or AsDateTime(): a bad value must become a line, not an exception, and a
//    blank number must not pass as 0.
//  - Read only the rows the key found and the rows they link to (located by
//    the linking column): never a table as another step left it.
//  - Map codes with the TApoioConstrucao::Busca* mappers or a table of
//    mapeador.h.
//  - Periodic kinds set IndApuracao/perApur after Prologo (ideEvento is
//    filled but for those).
//  - S-3000 (GeraS3000) appends no send row of its own (the calling
//    builder's row, or the dispatcher's on the exclusion page's road,
//    stands): it takes the excluded record's key (its own kind's, with the
//    period, on the exclusion page's road), sets sEvento_Codigo/Descricao,
//    takes its event with AdicionaEvento(ap, PerfilEvento(TConstrutor::S3000),
//    lista, sequencial) and sets the batch group to
//    PerfilEvento(TConstrutor::S3000).grupo.
//  - S-1295, S-1298, S-1299 pass an empty REGISTRO.
//
// Tests: tests/app/builders/ (a company written by tools/sample_company
// through kvtest::TEmpresaTeste, which installs the builders; helpers in
// construtor_teste.h there: history rows, stand-in builders, signing with
// the test certificate, the independent XSD check). They run a builder as
// the dispatcher does, on a key (kvtest::Constroi); chave_registro_test.cpp
// builds every kind for a key while the tables stand on another record.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/builders/construtores_eventos.h"
#include "app/builders/leitor.h"
#include "app/core/chave_registro.h"
#include "app/core/construtores.h"
#include "app/core/tipos_registro.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/eventos.h"

// What the tables of record kinds say about one builder.
struct TPerfilEvento {
  std::string_view evento;  // "S-1005"
  TTipoRegistro tipoReg{};  // TIPO_REG of the send row and history
  std::string_view tipo;    // send-row TIPO
  // The exclusion page (operation index 2) builds an S-3000 instead.
  bool exclusaoGeraS3000 = false;
  bool retificacao = false;    // ideEvento carries indRetif/nrRecibo
  bool tabela = false;         // a table event: the operation is its ModoLancamento
  bool mostraAguarde = false;  // sets eMostraMsgAguarde before the progress line
  int grupo = -1;              // batch group index the builder sets (-1: none)
};

// The profile of a builder (S-3000 has none of its own: an empty profile).
const TPerfilEvento& PerfilEvento(TConstrutor construtor);

// What a builder tells the framework about its record.
struct TRegistroConstruido {
  std::string descricao;              // sEvento_Descricao
  std::string registro;               // the send row's REGISTRO: the record's key
  int sequencial = 0;                 // the Id's sequence; 0 draws one at random
  std::optional<int> tipoReg{};       // instead of the profile's, when the row decides
  std::optional<std::string> tipo{};  // instead of the profile's TIPO
  // The period the event reports, as its payroll row keeps it (empty: the
  // run's payroll month): the history keeps the event under it.
  std::string periodo{};
};

// Steps 1 to 3.
void IniciaEvento(TApoioConstrucao& ap, const TPerfilEvento& perfil, const TRegistroConstruido& r);
// Step 4: true when the operation is exclusion and the kind takes the
// exclusion page's road; the S-3000 of the record `chave` is then built and
// the builder stops.
bool ExclusaoGeraS3000(TApoioConstrucao& ap, const TPerfilEvento& perfil,
                       const TChaveRegistro& chave);

// ideEvento's common part (environment, emitter, version) and, for the
// kinds with rectification, indRetif and nrRecibo.
void PreencheIdeEvento(TApoioConstrucao& ap, const TPerfilEvento& perfil, TIdeEvento& ide);
void PreencheIdeEvento(TApoioConstrucao& ap, const TPerfilEvento& perfil, TIdeEvento2& ide);
void PreencheIdeEvento(TApoioConstrucao& ap, const TPerfilEvento& perfil, TIdeEvento4& ide);
void PreencheIdeEmpregador(TApoioConstrucao& ap, TIdeEmpregador& ide);

// The event's identification groups, whichever spelling the event uses.
template <class TEvento>
auto& IdeEventoDe(TEvento& e) {
  if constexpr (requires { e.ideEvento; })
    return e.ideEvento;
  else
    return e.IdeEvento;
}
template <class TEvento>
auto& IdeEmpregadorDe(TEvento& e) {
  if constexpr (requires { e.ideEmpregador; })
    return e.ideEmpregador;
  else
    return e.IdeEmpregador;
}

// Steps 6 to 8 on an event already added.
template <class TEvento>
void PreencheIdentificacao(TApoioConstrucao& ap, const TPerfilEvento& perfil, TEvento& e,
                           int sequencial) {
  ap.Contexto().AtribuiIdEvento(e, sequencial);
  PreencheIdeEvento(ap, perfil, IdeEventoDe(e));
  PreencheIdeEmpregador(ap, IdeEmpregadorDe(e));
  if constexpr (std::is_base_of_v<TeSocialEventoTabela, TEvento>) {
    if (perfil.tabela) e.ModoLancamento = ap.BuscaModoLancamento();
  }
}

// Steps 5 to 8: the new event of `lista`, identified.
template <class TLista>
auto& AdicionaEvento(TApoioConstrucao& ap, const TPerfilEvento& perfil, TLista& lista,
                     int sequencial) {
  auto& evento = lista.Add().Evento();
  PreencheIdentificacao(ap, perfil, evento, sequencial);
  return evento;
}

// Steps 1 to 8 of the record `chave` (its kind's profile): the builder's new
// event, or nullptr when the exclusion operation built an S-3000 of the
// record instead. `antesDaExclusao` runs between the send row and the
// exclusion test.
template <class TLista>
auto* Prologo(TApoioConstrucao& ap, const TChaveRegistro& chave, const TRegistroConstruido& r,
              TLista& lista, const std::function<void()>& antesDaExclusao = {}) {
  const TPerfilEvento& perfil = PerfilEvento(chave.tipo);
  IniciaEvento(ap, perfil, r);
  if (antesDaExclusao) antesDaExclusao();
  using TEvento = std::remove_reference_t<decltype(lista.Add().Evento())>;
  if (ExclusaoGeraS3000(ap, perfil, chave)) return static_cast<TEvento*>(nullptr);
  return &AdicionaEvento(ap, perfil, lista, r.sequencial);
}

// The validity of a table event: the row's start column, or
// edt_INI_VALIDAD_TABELAS when it is blank; the end only when set.
TIdePeriodo PeriodoValidade(TApoioConstrucao& ap, const TLeitor& r, std::string_view inicio,
                            std::string_view fim);

// TApoioConstrucao::ChecaCadastrosFuncionario on a given employee row (the
// S-2200 builders read the employee query, which their key put on the
// employee with the employee table).
void ChecaCadastrosFuncionario(TApoioConstrucao& ap, TLeitor& funcionario);

// A health plan's code as FOPLANO.COD_PLA holds it: the integer of `campo`
// with five digits ("1" and "00001" give "00001"; blank gives "00000").
std::string CodigoDoPlano(TLeitor& r, std::string_view campo);

// The record's number for the Id's sequence: the integer of `campo`, 0 (a
// random sequence) when it is blank or not a number (which records its line).
int SequencialDe(TLeitor& r, std::string_view campo);
