#include "app/shortcuts/registro_preparado.h"

TEntradaRodada TRegistroPreparado::EntradaRodada(TEntradaRodada e) const {
  // The record is the run's one road: never the exclusion page's direct
  // exclusion.
  e.exclusaoDireta = false;
  e.registroAtalho = encontrado;
  e.atalho = atalho;
  e.selecao = selecao;
  e.chaveRegistro = historico;
  // Its key, and none of the kinds ticked on the pages: the record's event
  // goes alone.
  if (encontrado) {
    e.registro = registro;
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
