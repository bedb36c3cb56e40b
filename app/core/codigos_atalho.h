#pragma once
// The shortcut codes (TAtalho), which the window keeps as its state; what
// each code names and does is the shortcuts' table
// (app/core/atalhos_registro.h).

// The codes, as the command line gives them. The numbers are the users':
// never renumber one.
enum class TAtalho : int {
  Nenhum = 0,
  PaginaTabelas = 1,
  PaginaNaoPeriodicos = 2,
  PaginaPeriodicos = 3,
  Funcao = 4,
  Lotacao = 5,
  Estabelecimento = 6,
  Rubrica = 7,
  Funcionario = 8,
  Horario = 9,
  Processo = 10,
  ConsultaProtocolo = 11,
  PaginaConsultaProtocolo = 12,
  SemAcao13 = 13,
  AlteracaoCadastral = 18,
  PaginaEnvioLote = 19,
  AdmissaoPreliminar = 20,
  AlteracaoContratual = 21,
  AvisoPrevio = 22,
  Afastamento = 23,
  Desligamento = 24,
  Empregador = 25,
  Remuneracao = 26,
  Pagamentos = 27,
  SemVinculo = 28,
  RemuneracaoSemVinculo = 29,
  PagamentosSemVinculo = 30,
  Convocacao = 31,
  Reintegracao = 32,
  SemAcao33 = 33,
  SemAcao34 = 34,
  SemAcao35 = 35,
  AfastamentoSemVinculo = 36,
  Avulsos = 37,
  ComplementaresPeriodicos = 38,
  ContribuicaoSindical = 39,
  AquisicaoProducaoRural = 40,
  ComercializacaoProducaoRural = 41,
  AlteracaoSemVinculo = 42,
  TerminoSemVinculo = 43,
  RemuneracaoDoRegistro = 46,
  PagamentosDoRegistro = 47,
  ConsultaProtocoloProducao = 81,
};

constexpr int Numero(TAtalho atalho) {
  return static_cast<int>(atalho);
}

// The codes that only query the protocol of a history row (no lock, no
// generation); the second in the production environment.
constexpr bool SoConsultaProtocolo(TAtalho atalho) {
  return atalho == TAtalho::ConsultaProtocolo || atalho == TAtalho::ConsultaProtocoloProducao;
}
