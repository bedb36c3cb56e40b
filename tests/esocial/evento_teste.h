#pragma once
// A concrete event for writing group snippets in tests: it writes nothing by
// itself, and the test sets its layout and employer kind.

#include <ostream>
#include <string>
#include <vector>

#include "esocial/core/evento.h"

class TEventoTeste : public TeSocialEvento {
 public:
  explicit TEventoTeste(TVersaoeSocial versao = TVersaoeSocial::ve02_05_00,
                        TEmpregador tipo = TEmpregador::tePessoaJuridica)
      : TeSocialEvento(nullptr) {
    SetVersaoDF(versao);
    FTipoEmpregador = tipo;
  }

  bool GerarXML() override { return !FGerador.ArquivoFormatoXML.empty(); }

  // The text written since the last call.
  std::string Saida() {
    std::string texto = std::move(FGerador.ArquivoFormatoXML);
    FGerador.ArquivoFormatoXML.clear();
    return texto;
  }

  const std::vector<std::string>& Alertas() const { return FGerador.ListaDeAlertas; }
};

// Layouts read as their version text in test names and messages.
inline void PrintTo(TVersaoeSocial versao, std::ostream* os) {
  *os << VersaoeSocialToText(versao);
}
