// The printing of the validation lines.

#include "app/reports/impressao_validacoes.h"

#include <memory>
#include <stdexcept>

#include "app/core/ganchos.h"
#include "app/core/linhas.h"
#include "app/core/prompt.h"

// Prints the lines top to bottom and returns the status text. A failure is not propagated: the
// user is told, the reason is logged, and "Impressão finalizada com erro." is returned.
std::string TImpressaoValidacoes::ImprimeArquivoImpressora(const TLinhas& linhas,
                                                           const std::string& impressora) {
  try {
    if (!abreImpressora_) throw std::runtime_error("nenhuma impressora disponível");
    std::unique_ptr<TImpressoraTexto> saida = abreImpressora_(impressora);
    if (!saida) throw std::runtime_error("impressora não disponível");
    saida->IniciaDocumento("Validações do KV eSocial");
    // The line step is the height of "My" plus 10%, so 40 becomes 44.
    const int passo = static_cast<int>(saida->AlturaTexto("My") * 1.1);
    const int altura = saida->AlturaPagina();
    if (passo <= 0 || altura <= 0) throw std::runtime_error("página sem altura");
    int y = 0;
    for (const std::string& linha : linhas) {
      // Every line starts at x = 50.
      saida->Escreve(50, y, linha);
      y += passo;
      // For example, with a page height of 1000 and a step of 44, the 23rd line is written at y =
      // 968. y then reaches 1012 and a new page starts, giving 23 lines per page.
      if (y >= altura) {
        saida->NovaPagina();
        y = 0;
      }
    }
    saida->TerminaDocumento();
    const std::string situacao = "Impressão das validações enviada para " + impressora + ".";
    ganchos_.Log(situacao);
    return situacao;
  } catch (const std::exception& e) {
    prompt_.Informa("Erro ao tentar imprimir ou impressora não disponivel.");
    const std::string situacao = "Impressão finalizada com erro.";
    ganchos_.Log(situacao + " " + std::string(e.what()));
    return situacao;
  }
}
