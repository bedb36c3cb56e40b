#pragma once
// TImpressaoValidacoes: the validation lines printed on a printer, one line
// after another at the left margin, a new page whenever the next line would
// pass the page's height. The printer comes from the program's printer hook
// (TSaidaRelatorios::AbreImpressora); a failure is told through the prompt
// and logged, and the outcome is what the window shows on its status line.
//
//   TImpressaoValidacoes impressao(relatorios.AbreImpressora, prompt, ganchos);
//   lb_Impressao.Caption = impressao.ImprimeArquivoImpressora(linhas, "PDF");

#include <string>

#include "app/core/impressora.h"

class TLinhas;
class TPrompt;
struct TGanchos;

class TImpressaoValidacoes {
 public:
  // `abreImpressora` unset: every printing fails.
  TImpressaoValidacoes(const TAbreImpressora& abreImpressora, TPrompt& prompt,
                       const TGanchos& ganchos)
      : abreImpressora_(abreImpressora), prompt_(prompt), ganchos_(ganchos) {}

  // Prints `linhas` on the printer named `impressora` as the document
  // "Validações do KV eSocial". Returns the outcome for the status line:
  // "Impressão das validações enviada para <impressora>." (logged), or, on
  // any failure, "Impressão finalizada com erro." (logged with its cause,
  // after "Erro ao tentar imprimir ou impressora não disponivel." is told).
  std::string ImprimeArquivoImpressora(const TLinhas& linhas, const std::string& impressora);

 private:
  const TAbreImpressora& abreImpressora_;
  TPrompt& prompt_;
  const TGanchos& ganchos_;
};
