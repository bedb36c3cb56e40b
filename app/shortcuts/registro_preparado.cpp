#include "app/shortcuts/registro_preparado.h"

std::optional<TRegistroArmado> TRegistroPreparado::Armado() const {
  if (!encontrado || !registro) return std::nullopt;
  TRegistroArmado a;
  a.atalho = atalho;
  a.selecao = selecao;
  a.chave = *registro;
  a.historico = historico;
  a.periodoProprio = periodo == TPeriodo::DoRegistro;
  return a;
}

TEntradaRodada TRegistroPreparado::EntradaRodada(TEntradaRodada e) const {
  // The record is the run's one road: never the exclusion page's direct
  // exclusion.
  e.exclusaoDireta = false;
  e.registroArmado = Armado();
  // Its key, and none of the kinds ticked on the pages: the record's event
  // goes alone.
  if (e.registroArmado) {
    e.chaveUmaVez.reset();
    e.tipos.clear();
    e.cadastroInicial = false;
  }
  if (grupo) e.grupo = *grupo;
  TEntradaConstrucao& c = e.construcao;
  c.operacao = operacao;
  c.retificacao = retificacao;
  c.recibo = recibo;
  c.reciboExcluido = recibo;
  if (exclusao) {
    if (exclusao->evento) c.eventoExclusao = *exclusao->evento;
    c.cpfExcluido = exclusao->cpf;
    c.nisExcluido = exclusao->nis;
  }
  if (mesFolha) c.mesFolha = *mesFolha;
  if (empregador) {
    c.nomeEmpresa = empregador->nome;
    e.empresa.naturezaJuridica = empregador->naturezaJuridica;
  }
  return e;
}
