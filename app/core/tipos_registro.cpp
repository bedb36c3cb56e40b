/*
 * Maps the stored record-type numbers to each type's event, payroll dataset and key column through
 * one constant table, and tells which kind of worker a number stands for. Every lookup scans that
 * table and matches by number, so types sharing an event, such as Remuneracao and
 * RemuneracaoSemVinculo on S-1200, stay distinct.
 */
#include "app/core/tipos_registro.h"

namespace {

using T = TTipoRegistro;

// Columns: type, event, payroll dataset and key that keep the receipt's
// mark.
constexpr TDadosTipoRegistro kTipos[] = {
    {T::Nenhum, "", nullptr, nullptr},
    {T::Lotacao, "S-1020", "adst_S1020", "NO_REG"},
    {T::Funcao, "S-1030", "adst_FUNCAO", "COD_FUNC"},
    {T::Rubrica, "S-1010", "adst_EVENTOS", "CODIGO_EVE"},
    {T::Horario, "S-1050", "adst_FOTABESC", "COD_ESC"},
    {T::Admissao, "S-2200", "adst_FUNCIONARIOS", "CODIGO_FUN"},
    {T::Remuneracao, "S-1200", nullptr, nullptr},
    {T::Pagamentos, "S-1210", nullptr, nullptr},
    {T::Processo, "S-1070", "adst_ES_PROCJ", "COD_REG"},
    {T::Empregador, "S-1000", "adst_S1000", "NO_REG"},
    {T::Estabelecimento, "S-1005", "adst_S1005", "NO_REG"},
    {T::AlteracaoCadastral, "S-2205", nullptr, nullptr},
    {T::AlteracaoContratual, "S-2206", nullptr, nullptr},
    {T::InicioSemVinculo, "S-2300", "adst_FOCADAUT", "CODCAD_AUT"},
    {T::AvisoPrevio, "S-2250", nullptr, nullptr},
    {T::Desligamento, "S-2299", "adst_FORECISA", "CODFUN_REC"},
    {T::Afastamento, "S-2230", "adst_FUNAFA", "CODIGO_AFA"},
    // The payments of a worker without bond keep the mark on each payment
    // of the event's period.
    {T::RemuneracaoSemVinculo, "S-1200", "adst_FOAUTONOMO", "CODAUT_AUT"},
    {T::PagamentosSemVinculo, "S-1210", "adst_FOAUTONOMO", "CODAUT_AUT"},
    {T::Convocacao, "S-2260", nullptr, nullptr},
    {T::Reintegracao, "S-2298", nullptr, nullptr},
    {T::AfastamentoSemVinculo, "S-2230", nullptr, nullptr},
    {T::Avulsos, "S-1270", nullptr, nullptr},
    {T::ComplementaresPeriodicos, "S-1280", nullptr, nullptr},
    {T::ContribuicaoSindical, "S-1300", nullptr, nullptr},
    {T::AquisicaoProducaoRural, "S-1250", nullptr, nullptr},
    {T::ComercializacaoProducaoRural, "S-1260", nullptr, nullptr},
    // The preliminary admission keeps its receipt in the employee's row.
    {T::AdmissaoPreliminar, "S-2190", "adst_FUNCIONARIOS", "CODIGO_FUN"},
    {T::AlteracaoSemVinculo, "S-2306", nullptr, nullptr},
    {T::TerminoSemVinculo, "S-2399", nullptr, nullptr},
};

}  // namespace

// A linear scan returning the first row with that number: 0 gives the Nenhum row, whose dataset
// and key are null, while a gap such as 54, or any number outside the table, gives nullptr.
const TDadosTipoRegistro* DadosTipoRegistro(int numero) {
  for (const TDadosTipoRegistro& t : kTipos)
    if (Numero(t.tipo) == numero) return &t;
  return nullptr;
}

std::optional<TTipoRegistro> TipoRegistro(int numero) {
  // Goes through the table rather than casting, so a number with no row gives nullopt instead of
  // an enum value outside the listed ones.
  if (const TDadosTipoRegistro* t = DadosTipoRegistro(numero)) return t->tipo;
  return std::nullopt;
}

const char* TrabalhadorDoTipo(int numero) {
  const std::optional<TTipoRegistro> tipo = TipoRegistro(numero);
  // Unknown numbers and, through the default branch, Nenhum, the table types, the employer's
  // events and the periodic events of no worker all give the empty text.
  if (!tipo) return "";
  switch (*tipo) {
    case T::Admissao:
    case T::Remuneracao:
    case T::Pagamentos:
    case T::AlteracaoCadastral:
    case T::AlteracaoContratual:
    case T::AvisoPrevio:
    case T::Desligamento:
    case T::Afastamento:
    case T::Convocacao:
    case T::Reintegracao:
    case T::AdmissaoPreliminar:
      return "Empregado";
    // AfastamentoSemVinculo counts here although its event, S-2230, is the same as Afastamento's:
    // only the number decides.
    case T::InicioSemVinculo:
    case T::RemuneracaoSemVinculo:
    case T::PagamentosSemVinculo:
    case T::AfastamentoSemVinculo:
    case T::AlteracaoSemVinculo:
    case T::TerminoSemVinculo:
      return "Sem vínculo";
    default:
      return "";
  }
}
