// The search for a shortcut's record (TLocalizadorAtalho,
// localizador_atalho.h): the record found and what its history decides, and
// the records of the registers (employer, establishment, lotação, job, item,
// schedule, process) and of the periodic tables.

#include "app/shortcuts/localizador_atalho.h"

#include <map>

#include "app/core/atalhos_registro.h"
#include "app/core/dm_esocial.h"
#include "app/core/historico.h"
#include "app/core/ultimo_recibo.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/shortcuts/campos_atalho.h"
#include "app/window/ambiente_atalho.h"
#include "foundation/util/text_utils.h"

namespace localizacao {
namespace {

using xbase::TValue;

// Maps a schedule's trimmed TIPO, "1" to "7", to its weekday name, so " 2" gives "Segunda"; any
// other value gives nullptr and the caller leaves the default description.
const char* DiaDaSemana(const std::string& tipo) {
  static const std::map<std::string, const char*> dias = {
      {"1", "Domingo"}, {"2", "Segunda"}, {"3", "Terça"}, {"4", "Quarta"},
      {"5", "Quinta"},  {"6", "Sexta"},   {"7", "Sabado"}};
  auto it = dias.find(TrimText(tipo));
  return it == dias.end() ? nullptr : it->second;
}

}  // namespace

// sel_ refers to r.selecao, so the prepared record must outlive this search and its selection must
// not change during it.
TLocalizadorAtalho::TLocalizadorAtalho(TAtalhoEvento& atalho, TJanelaAtalho& janela,
                                       const TEntradaPreparacao& entrada, TRegistroPreparado& r)
    : atalho_(atalho),
      janela_(janela),
      dm_(janela.DM()),
      entrada_(entrada),
      r_(r),
      sel_(r.selecao) {}

// Each location kind has its own search; Folha takes its found flag from the shortcut's own
// preparation, and Pagina leaves the record unfound.
void TLocalizadorAtalho::Busca(const TAtalhoRegistro& a) {
  switch (a.localizacao) {
    case TLocalizacaoAtalho::Tabela:
      return Tabela(a);
    case TLocalizacaoAtalho::Empregado:
      return Empregado(a);
    case TLocalizacaoAtalho::EventoDoEmpregado:
      return EventoDoEmpregado(a);
    case TLocalizacaoAtalho::SemVinculo:
      return SemVinculo(a);
    case TLocalizacaoAtalho::Periodico:
      return Periodico(a);
    case TLocalizacaoAtalho::Folha:
      r_.encontrado = atalho_.PreparaFolhaDoTrabalhador(entrada_, r_);
      return;
    case TLocalizacaoAtalho::Pagina:
      return;
  }
}

// True when any of the history's keys (one per bond for a CPF's event) carries tipoReg; an empty
// key list gives false.
bool TLocalizadorAtalho::DoRegistro(int64_t tipoReg) const {
  for (const TRegistroNoHistorico::TVinculo& v : r_.historico.Chaves())
    if (v.tipoReg == tipoReg) return true;
  return false;
}

void TLocalizadorAtalho::Encontrado(const TAtalhoRegistro& a, const std::string& chave,
                                    const std::string& periodo) {
  // The period is set only when given, so a record without one keeps the history's empty default.
  TRegistroNoHistorico historico{Numero(a.tipoReg), chave, {}, {}};
  if (!periodo.empty()) historico.periodo = periodo;
  Encontrado(a, chave, std::move(historico));
}

// The record is marked found but stays an inclusion (operacao 0) unless the last receipt is
// usable. No receipt row, an exclusion row (OPCAO 3), or, when ES_HIST has TIPO_REG, a row whose
// record type is not among the history's keys each return early. Only a usable row arms
// alteration, records its COD_REG and, when the shortcut has an exclusion event, prepares the
// exclusion page.
void TLocalizadorAtalho::Encontrado(const TAtalhoRegistro& a, const std::string& chave,
                                    TRegistroNoHistorico historico) {
  r_.encontrado = true;
  r_.registro = TChaveRegistro{*a.construtor, chave};
  r_.historico = std::move(historico);
  THistorico& historicoEnvios = janela_.Historico();
  if (!PosicionaUltimoRecibo(historicoEnvios, r_.historico)) return;
  xbase::TTable& h = historicoEnvios.adst_ES_HIST();
  if (h.FieldByName("OPCAO").AsInteger() == 3) return;
  if (h.HasField("TIPO_REG") && !DoRegistro(h.FieldByName("TIPO_REG").AsInteger())) return;
  r_.operacao = 1;
  r_.temRecibo = true;
  r_.codigoHistorico = static_cast<int>(h.FieldByName("COD_REG").AsInteger());
  if (a.exclusao) atalho_.PreparaExclusao(a.exclusao, entrada_, r_);
}

bool TLocalizadorAtalho::Funcionario(const std::string& cod) {
  return LocalizaTambemNaConsulta(dm_.adst_FUNCIONARIOS(), dm_.adsq_FUNCIONARIOS(), "CODIGO_FUN",
                                  TValue(cod));
}
std::string TLocalizadorAtalho::NomeFuncionario() {
  return Texto(dm_.adst_FUNCIONARIOS(), "NOME_FUN");
}

// Every case returns before Encontrado when its row is not located, leaving the record unfound
// with the default "Não Encontrado" description; codes not listed prepare nothing.
void TLocalizadorAtalho::Tabela(const TAtalhoRegistro& a) {
  switch (a.codigo) {
    case TAtalho::Funcao: {
      xbase::TTable& t = dm_.adst_FUNCAO();
      if (!LocalizaTambemNaConsulta(t, dm_.adsq_FUNCAO(), "COD_FUNC", TValue(sel_))) return;
      Descricao(Texto(t, "DESC_FUNC"));
      return Encontrado(a, Texto(t, "COD_FUNC"));
    }
    case TAtalho::Lotacao: {
      xbase::TTable& t = dm_.adst_S1020();
      // Lotação, establishment and employer rows are keyed by the selection's integer NO_REG,
      // while job, item and schedule codes are looked up by the selection text.
      if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
      Descricao(Texto(t, "NRINSC"));
      return Encontrado(a, Texto(t, "NO_REG"));
    }
    case TAtalho::Estabelecimento: {
      // A code that names no establishment prepares none: never the row
      // the table stands on. The employer id field keeps the employer's
      // own number.
      xbase::TTable& t = dm_.adst_S1005();
      if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
      Descricao(Texto(t, "NRINSC") + " - " + Texto(t, "INIVALID"));
      return Encontrado(a, Texto(t, "NO_REG"));
    }
    case TAtalho::Rubrica: {
      xbase::TTable& t = dm_.adst_EVENTOS();
      if (!LocalizaTambemNaConsulta(t, dm_.adsq_Eventos(), "CODIGO_EVE", TValue(sel_))) return;
      Descricao(Texto(t, "DESC_EVE"));
      return Encontrado(a, Texto(t, "CODIGO_EVE"));
    }
    case TAtalho::Horario: {
      // The builder reads the schedule query.
      xbase::TTable& t = dm_.adst_FOTABESC();
      if (!LocalizaTambemNaConsulta(t, dm_.adsq_FOTABESC(), "COD_ESC", TValue(sel_))) return;
      // A schedule whose TIPO names no weekday is still found; only its description stays the
      // default.
      if (const char* dia = DiaDaSemana(Texto(t, "TIPO")))
        Descricao(std::string(dia) + " " + Texto(t, "ENT_01") + " " + Texto(t, "SAI_01"));
      return Encontrado(a, Texto(t, "COD_ESC"));
    }
    case TAtalho::Processo: {
      // A process is altered only when a receipt marked it (CDES_REG names
      // the history row); the service refuses the alteration of a process
      // it never received, so one without a mark goes as an inclusion.
      xbase::TTable& t = dm_.adst_ES_PROCJ();
      // Encontrado is not used here: the operation comes from CDES_REG alone, not from the
      // history's last receipt.
      if (!Localiza(t, "COD_REG", TValue(Inteiro(sel_)))) return;
      r_.encontrado = true;
      r_.registro = TChaveRegistro{*a.construtor, Texto(t, "COD_REG")};
      r_.historico = {Numero(a.tipoReg), Texto(t, "COD_REG"), {}, {}};
      r_.codigoHistorico = static_cast<int>(Inteiro(Texto(t, "CDES_REG")));
      // For example, CDES_REG "15" gives alteration of history row 15 and the description "15"; a
      // value of 0 keeps inclusion and shows "0".
      if (r_.codigoHistorico > 0) {
        r_.operacao = 1;
        r_.temRecibo = true;
      }
      return Descricao(std::to_string(r_.codigoHistorico));
    }
    case TAtalho::Empregador: {
      // A code that names no employer row prepares none.
      xbase::TTable& t = dm_.adst_S1000();
      if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
      Descricao(Texto(t, "NMRAZAO") + " - " + Texto(t, "NRINSC"));
      // Filling empregador makes the showing write the employer name, tax classification and legal
      // nature fields.
      r_.empregador = {Texto(t, "NMRAZAO"), Texto(t, "CLASSTRIB"), Texto(t, "NATJURID")};
      return Encontrado(a, Texto(t, "NO_REG"));
    }
    default:
      return;
  }
}

void TLocalizadorAtalho::Periodico(const TAtalhoRegistro& a) {
  const std::string cod = std::to_string(Inteiro(sel_));
  // The code is shown before the preparation, so it appears on the tab even when
  // PreparaPeriodicoDeTabela finds nothing and the record stays unfound.
  Codigo(cod);
  if (!atalho_.PreparaPeriodicoDeTabela(cod, r_)) return;
  Encontrado(a, cod);
}

}  // namespace localizacao
