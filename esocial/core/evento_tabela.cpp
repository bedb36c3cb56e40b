/*
 * Implements the shared frame of the table events. GerarEventoTabela places the event's
 * identification and data writers inside the operation group chosen by ModoLancamento.
 * GerarIdeTabela writes one identification group whose fields are followed by the validity period.
 */
#include "esocial/core/evento_tabela.h"

bool TeSocialEventoTabela::GerarEventoTabela(TTipoEvento tipo, std::string_view grupo,
                                             const std::function<void()>& identificacao,
                                             const std::function<void()>& dados,
                                             const TIdePeriodo* novaValidade, bool prefixoId) {
  // The lambda runs inside GerarEventoXML, which receives the employer identification and
  // prefixoId, so every write below lands in FGerador in exactly this order.
  return GerarEventoXML(
      tipo, ideEmpregador,
      [&] {
        GerarIdeEvento(ideEvento);
        GerarIdeEmpregador(ideEmpregador);
        FGerador.wGrupo(grupo);
        AbrirGrupoModoLancamento(ModoLancamento);
        identificacao();
        // An exclusion carries only the identification; for mlExclusao the body is just the
        // operation group holding ideXxx.
        if (ModoLancamento != TModoLancamento::mlExclusao) dados();
        // The new validity is written only for an alteration whose caller passed a non-null
        // pointer.
        if (ModoLancamento == TModoLancamento::mlAlteracao && novaValidade)
          GerarIdePeriodo(*novaValidade, "novaValidade");
        FecharGrupoModoLancamento(ModoLancamento);
        // The closing tag is built from the same grupo, so opening and closing always match.
        FGerador.wGrupo("/" + std::string(grupo));
      },
      prefixoId);
}

void TeSocialEventoTabela::GerarIdeTabela(std::string_view grupo,
                                          const std::function<void()>& campos,
                                          const std::string& iniValid,
                                          const std::string& fimValid) {
  FGerador.wGrupo(grupo);
  campos();
  // Both periods are exactly 7 characters; iniValid is required (occurrence 1) and fimValid is
  // optional (occurrence 0).
  FGerador.wCampo(tcStr, "", "iniValid", 7, 7, 1, iniValid);
  FGerador.wCampo(tcStr, "", "fimValid", 7, 7, 0, fimValid);
  FGerador.wGrupo("/" + std::string(grupo));
}
