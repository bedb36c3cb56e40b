/*
 * Holds the table of shortcut codes, one constant row per code in ascending order, and the lookups
 * over it. Page-only rows come from Pagina. Record rows give a register's dataset, key field,
 * record type, builder, operation rule and flags. DadosAtalho finds a row by number, and
 * AtalhoRegistro keeps only rows whose NomeiaRegistro holds. The other functions scan the whole
 * table for a builder, for the marks an event clears, or for the shortcut of a pending event. The
 * table has static storage and is only read, so the pointers handed out stay valid for the whole
 * run.
 */
#include "app/core/atalhos_registro.h"

#include <algorithm>
#include <iterator>

#include "app/core/funcoes_esocial.h"

namespace {

using A = TAtalho;
using C = TConstrutor;
using L = TLocalizacaoAtalho;
using O = TRegraOperacao;
using T = TTipoRegistro;

// The yes/no columns below.
constexpr bool S = true;
constexpr bool N = false;

// A code that opens a page or does nothing: what it opens, its group.
constexpr TAtalhoRegistro Pagina(A codigo, const char* acao, int grupo = -1,
                                 const char* selecao = "") {
  // Page rows have no dataset, key, title of a register or record type, a value-initialised
  // builder, and every flag false. grupo defaults to -1, outside the 0, 1 and 2 used by the page
  // rows for groups 1 to 3, and selecao defaults to an empty string rather than null.
  return {codigo, acao, L::Pagina,  nullptr, nullptr, selecao, T::Nenhum, nullptr,
          grupo,  {},   O::Nenhuma, N,       N,       N,       N,         N};
}

// Columns of a record's row: code, title, how it is found, dataset, key,
// what the selection code names, record type, exclusion event, group,
// builder, operation rule, without bond, rectifies with a receipt, clears
// P_2205, clears P_2206, sends pending rows.
constexpr TAtalhoRegistro kAtalhos[] = {
    Pagina(A::Nenhum, "nenhum atalho: todas as páginas"),
    Pagina(A::PaginaTabelas, "páginas Tabelas e Envio Lote, grupo 1", 0),
    Pagina(A::PaginaNaoPeriodicos, "página Não Periódicos, grupo 2", 1),
    Pagina(A::PaginaPeriodicos, "página Periódicos, grupo 3", 2),
    {A::Funcao, "Função - S-1030", L::Tabela, "adst_FUNCAO", "COD_FUNC",
     "código da função (FUNCAO.COD_FUNC)", T::Funcao, nullptr, 0, C::S1030, O::UltimoRecibo, N, N,
     N, N, S},
    {A::Lotacao, "Seção(Lotação/Departamento) - S-1020", L::Tabela, "adst_S1020", "NO_REG",
     "registro da lotação (ES_1020.NO_REG)", T::Lotacao, nullptr, 0, C::S1020, O::UltimoRecibo, N,
     N, N, N, S},
    {A::Estabelecimento, "Estabelecimento(SEFIP/Obra) - S-1005", L::Tabela, "adst_S1005", "NO_REG",
     "registro do estabelecimento (ES_1005.NO_REG)", T::Estabelecimento, nullptr, 0, C::S1005,
     O::UltimoRecibo, N, N, N, N, S},
    {A::Rubrica, "Evento(Rubrica) -  S-1010", L::Tabela, "adst_EVENTOS", "CODIGO_EVE",
     "código do evento da folha (EVENTOS.CODIGO_EVE)", T::Rubrica, nullptr, 0, C::S1010,
     O::UltimoRecibo, N, N, N, N, S},
    {A::Funcionario, "Funcionário S-2200", L::Empregado, "adst_FUNCIONARIOS", "CODIGO_FUN",
     "código do funcionário (FUNCIONA.CODIGO_FUN)", T::Admissao, "S2200", 1, C::S2200,
     O::UltimoRecibo, N, S, S, S, S},
    {A::Horario, "Horário de Estaca - S-1050", L::Tabela, "adst_FOTABESC", "COD_ESC",
     "código do horário (FOTABESC.COD_ESC)", T::Horario, nullptr, 0, C::S1050, O::UltimoRecibo, N,
     N, N, N, S},
    {A::Processo, "Processos Judiciais - S-1070", L::Tabela, "adst_ES_PROCJ", "COD_REG",
     "registro do processo (ES_PROCJ.COD_REG)", T::Processo, nullptr, 0, C::S1070,
     O::MarcaDoProcesso, N, N, N, N, S},
    Pagina(A::ConsultaProtocolo, "consulta o protocolo de uma linha do histórico", -1,
           "linha do histórico (ES_HIST.COD_REG)"),
    Pagina(A::PaginaConsultaProtocolo, "página Consulta Protocolo, na última linha do histórico"),
    Pagina(A::SemAcao13, "nenhuma ação"),
    {A::AlteracaoCadastral, "Funcionário S-2205 - Alteração Dados Cadastrais", L::Empregado,
     "adst_FUNCIONARIOS", "CODIGO_FUN", "código do funcionário (FUNCIONA.CODIGO_FUN)",
     T::AlteracaoCadastral, "S2205", 1, C::S2205, O::UltimoRecibo, N, S, S, N, N},
    Pagina(A::PaginaEnvioLote, "página Envio Lote"),
    {A::AdmissaoPreliminar, "Funcionário S-2190 - Admissão Registro Preliminar", L::Empregado,
     "adst_FUNCIONARIOS", "CODIGO_FUN", "código do funcionário (FUNCIONA.CODIGO_FUN)",
     T::AdmissaoPreliminar, "S2190", 1, C::S2190, O::UltimoRecibo, N, S, N, N, N},
    {A::AlteracaoContratual, "Funcionário S-2206 - Alteração de Contrato de Trabalho", L::Empregado,
     "adst_FUNCIONARIOS", "CODIGO_FUN", "código do funcionário (FUNCIONA.CODIGO_FUN)",
     T::AlteracaoContratual, "S2206", 1, C::S2206, O::UltimoRecibo, N, S, N, S, S},
    {A::AvisoPrevio, "Funcionário S-2250 - Aviso Prévio", L::EventoDoEmpregado, "adst_FOAVISOP",
     "NO_REG", "registro do aviso prévio (FO_AVISOP.NO_REG)", T::AvisoPrevio, "S2250", 1, C::S2250,
     O::UltimoRecibo, N, S, N, N, S},
    {A::Afastamento, "Funcionário S-2230 - Afastamento Temporário", L::EventoDoEmpregado,
     "adst_FUNAFA", "CODIGO_AFA", "código do afastamento (FUNAFA.CODIGO_AFA)", T::Afastamento,
     "S2230", 1, C::S2230, O::UltimoRecibo, N, S, N, N, S},
    {A::Desligamento, "Funcionário S-2299 - Desligamento (Rescisão)", L::Empregado, "adst_FORECISA",
     "CODFUN_REC", "código do funcionário da rescisão (FORECISA.CODFUN_REC)", T::Desligamento,
     nullptr, 1, C::S2299, O::UltimoRecibo, N, S, N, N, N},
    {A::Empregador, "Empresa/Empregador - S-1000", L::Tabela, "adst_S1000", "NO_REG",
     "registro do empregador (ES_1000.NO_REG)", T::Empregador, nullptr, 0, C::S1000,
     O::UltimoRecibo, N, N, N, N, S},
    {A::Remuneracao, "Remuneração - S-1200", L::Folha, "adst_FUNCIONARIOS", "CODIGO_FUN",
     "código do funcionário (FUNCIONA.CODIGO_FUN), no mês da folha", T::Remuneracao, "S1200", 2,
     C::S1200, O::FolhaDoMes, N, S, N, N, N},
    {A::Pagamentos, "Pagamentos - S-1210", L::Folha, "adst_FUNCIONARIOS", "CODIGO_FUN",
     "código do funcionário (FUNCIONA.CODIGO_FUN), no mês da folha", T::Pagamentos, "S1210", 2,
     C::S1210, O::FolhaDoMes, N, S, N, N, N},
    {A::SemVinculo, "Trabalhador sem Vínculo S-2300", L::SemVinculo, "adst_FOCADAUT", "CODCAD_AUT",
     "código do trabalhador sem vínculo (FOCADAUT.CODCAD_AUT)", T::InicioSemVinculo, "S2300", 1,
     C::S2300, O::UltimoRecibo, S, S, N, N, S},
    {A::RemuneracaoSemVinculo, "Remuneração - S-1200 - TSV", L::SemVinculo, "adst_FOAUTONOMO",
     "CODIGO_AUT", "código do pagamento ao autônomo (FOAUTONO.CODIGO_AUT)",
     T::RemuneracaoSemVinculo, "S1200", 2, C::S1200TSV, O::UltimoReciboDoMes, S, S, N, N, N},
    // The payments of the month of the worker without bond the payment names.
    {A::PagamentosSemVinculo, "Remuneração - S-1210 TSV", L::SemVinculo, "adst_FOAUTONOMO",
     "CODIGO_AUT", "código do pagamento ao autônomo (FOAUTONO.CODIGO_AUT)", T::PagamentosSemVinculo,
     "S1210", 2, C::S1210, O::UltimoReciboDoMes, S, S, N, N, N},
    {A::Convocacao, "Convocação para Trabalho Intermitente - S-2260", L::EventoDoEmpregado,
     "adst_S2260", "NO_REG", "registro da convocação (ES_2260.NO_REG)", T::Convocacao, "S2260", 1,
     C::S2260, O::UltimoRecibo, N, N, N, N, S},
    {A::Reintegracao, "Reintegração - S-2298", L::EventoDoEmpregado, "adst_S2298", "NO_REG",
     "registro da reintegração (ES_2298.NO_REG)", T::Reintegracao, "S2298", 1, C::S2298,
     O::UltimoRecibo, N, N, N, N, N},
    Pagina(A::SemAcao33, "nenhuma ação"),
    Pagina(A::SemAcao34, "nenhuma ação"),
    Pagina(A::SemAcao35, "nenhuma ação"),
    {A::AfastamentoSemVinculo, "Funcionário S-2230 - Afastamento Temporário TSV", L::SemVinculo,
     "adst_AUTAFA", "CODIGO_AFA", "código do afastamento (AUTAFA.CODIGO_AFA)",
     T::AfastamentoSemVinculo, "S2230", 1, C::S2230TSV, O::UltimoRecibo, S, S, N, N, N},
    {A::Avulsos, "Contratação de Trabalhadores Avulsos Não Portuários - S-1270", L::Periodico,
     "adst_S1270", "NO_REG", "registro (ES_1270.NO_REG)", T::Avulsos, "S1270", 2, C::S1270,
     O::UltimoRecibo, N, N, N, N, N},
    {A::ComplementaresPeriodicos, "Informações Complementares aos Eventos Periódicos S-1280",
     L::Periodico, "adst_S1280", "NO_REG", "registro (ES_1280.NO_REG)", T::ComplementaresPeriodicos,
     "S1280", 2, C::S1280, O::UltimoRecibo, N, N, N, N, N},
    {A::ContribuicaoSindical, "Contribuição Sindical Patronal S-1300", L::Periodico, "adst_S1300",
     "NO_REG", "registro (ES_1300.NO_REG)", T::ContribuicaoSindical, "S1300", 2, C::S1300,
     O::UltimoRecibo, N, N, N, N, N},
    {A::AquisicaoProducaoRural, "Aquisição de Produção Rural S-1250", L::Periodico, "adst_S1250",
     "NO_REG", "registro (ES_1250.NO_REG)", T::AquisicaoProducaoRural, "S1250", 2, C::S1250,
     O::UltimoRecibo, N, N, N, N, N},
    {A::ComercializacaoProducaoRural, "Comercialização da Produção Rural Pessoa Fisical S-1260",
     L::Periodico, "adst_S1260", "NO_REG", "registro (ES_1260.NO_REG)",
     T::ComercializacaoProducaoRural, "S1260", 2, C::S1260, O::UltimoRecibo, N, N, N, N, N},
    {A::AlteracaoSemVinculo,
     "Trabalhador Sem Vínculo de Emprego/Estatutário - Alteração Contratual S-2306", L::SemVinculo,
     "adst_FOCADAUT", "CODCAD_AUT", "código do trabalhador sem vínculo (FOCADAUT.CODCAD_AUT)",
     T::AlteracaoSemVinculo, "S2306", 1, C::S2306, O::UltimoRecibo, S, N, N, N, N},
    {A::TerminoSemVinculo, "Trabalhador Sem Vínculo de Emprego/Estatutário - Término S-2399",
     L::SemVinculo, "adst_FOCADAUT", "CODCAD_AUT",
     "código do trabalhador sem vínculo (FOCADAUT.CODCAD_AUT)", T::TerminoSemVinculo, "S2399", 1,
     C::S2399, O::UltimoRecibo, S, N, N, N, N},
    // A remuneration or payment row by its record number: the worker's
    // type (employee or without bond) is the row's.
    {A::RemuneracaoDoRegistro, "Remuneração - S-1200", L::Folha, "ADSq_ES1200", "NO_REG",
     "registro da remuneração (ES1200.NO_REG)", T::Remuneracao, "S1200", 2, C::S1200, O::FolhaDoMes,
     N, N, N, N, N},
    {A::PagamentosDoRegistro, "Pagamentos - S-1210", L::Folha, "ADSq_ES1210CPFMes", "NO_REG",
     "registro do pagamento (ES1210.NO_REG)", T::Pagamentos, "S1210", 2, C::S1210, O::FolhaDoMes, N,
     N, N, N, N},
    Pagina(A::ConsultaProtocoloProducao, "como 11, no ambiente de produção", -1,
           "linha do histórico (ES_HIST.COD_REG)"),
};

// Evaluated at compile time: each row's number must be strictly greater than the one before, so a
// duplicate or out-of-place row stops the build. For example, numbers 5 then 5 fail because 5 >=
// 5.
constexpr bool EmOrdem() {
  for (size_t i = 1; i < std::size(kAtalhos); ++i)
    if (Numero(kAtalhos[i - 1].codigo) >= Numero(kAtalhos[i].codigo)) return false;
  return true;
}

}  // namespace

// A linear scan returns the row whose number equals codigo, or null for a code not in the table.
// The static_assert guarantees there is at most one such row.
const TAtalhoRegistro* DadosAtalho(int codigo) {
  static_assert(EmOrdem(), "the shortcut rows follow the codes' order");
  for (const TAtalhoRegistro& a : kAtalhos)
    if (Numero(a.codigo) == codigo) return &a;
  return nullptr;
}

// A row for which NomeiaRegistro is false is treated like an unknown code, and the caller gets
// null either way.
const TAtalhoRegistro* AtalhoRegistro(int codigo) {
  const TAtalhoRegistro* a = DadosAtalho(codigo);
  return a && a->NomeiaRegistro() ? a : nullptr;
}

// A builder can sit on several rows. C::S1210 is on Pagamentos, PagamentosSemVinculo and
// PagamentosDoRegistro, and the row with the lowest code is returned because the table is in code
// order.
const TAtalhoRegistro* AtalhoDoConstrutor(TConstrutor construtor) {
  for (const TAtalhoRegistro& a : kAtalhos)
    if (a.construtor == construtor) return &a;
  return nullptr;
}

// Goes through AtalhoRegistro, so unknown and non-register codes give an empty title.
std::string TituloAtalho(int codigo) {
  const TAtalhoRegistro* a = AtalhoRegistro(codigo);
  return a ? a->titulo : std::string();
}

// The space is always added, so an unknown code with selecao "123" gives " 123".
std::string NomeRegistro(int codigo, const std::string& selecao) {
  return TituloAtalho(codigo) + " " + selecao;
}

// ORs the P_2205 and P_2206 flags over every register row of the record type, so one row setting a
// flag is enough. T::Admissao matches only the Funcionario row and gives both true. T::Remuneracao
// matches two rows that both leave the marks unset. A type with no row returns the marks as
// default-constructed.
TMarcasAlteracao MarcasLimpasPeloEvento(int tipoReg) {
  TMarcasAlteracao marcas;
  for (const TAtalhoRegistro& a : kAtalhos) {
    if (!a.NomeiaRegistro() || Numero(a.tipoReg) != tipoReg) continue;
    marcas.p2205 = marcas.p2205 || a.limpaP2205;
    marcas.p2206 = marcas.p2206 || a.limpaP2206;
  }
  return marcas;
}

// The argument and each row's event text go through the same SomenteNumeros reduction, and only
// the reduced forms are compared.
TAtalho AtalhoDoEventoPendente(const std::string& evento) {
  const std::string digitos = SomenteNumeros(evento);
  for (const TAtalhoRegistro& a : kAtalhos) {
    // Only rows flagged to send pending rows are candidates, and the first match in code order
    // wins. AfastamentoSemVinculo, for instance, is never returned because its flag is false.
    if (!a.pendente) continue;
    // A row whose record type has no data entry is skipped.
    const TDadosTipoRegistro* tipo = DadosTipoRegistro(a.tipoReg);
    if (tipo && SomenteNumeros(tipo->evento) == digitos) return a.codigo;
  }
  // Nenhum means no flagged row carries that event.
  return TAtalho::Nenhum;
}

// Begin and end pointers let callers walk every row in code order without seeing the array.
const TAtalhoRegistro* AtalhosInicio() {
  return std::begin(kAtalhos);
}
const TAtalhoRegistro* AtalhosFim() {
  return std::end(kAtalhos);
}
