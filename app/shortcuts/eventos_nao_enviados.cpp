// The report of the payroll items used in the movement and never sent,
// shown before a periodic shortcut's record.

#include <map>
#include <utility>
#include <vector>

#include "app/core/dm_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/reports/relatorios_movimento.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/window/ambiente_atalho.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

void TAtalhoEvento::verificaEventosNaoEnviadosMes(const std::string& rotuloEmpresa) {
  try {
    // The items used in the movement (FOMOVIM and FOTMP1).
    auto movimento = dm_.NovaConsultaDoCatalogo("adsq_EventosDoMovimento");
    movimento->Open();
    // EVENTOS may live in the shared folder: it is read on its own
    // connection and matched here.
    auto eventos = dm_.NovaConsultaDoCatalogo("adsq_EVENTOS_Cadastro");
    eventos->Open();
    std::map<std::string, std::pair<std::string, int64_t>> cadastro;
    for (eventos->First(); !eventos->Eof(); eventos->Next()) {
      const auto& cdes = eventos->FieldByName("CDES_REG");
      cadastro.emplace(TrimText(eventos->FieldByName("CODIGO_EVE").AsString()),
                       std::pair{eventos->FieldByName("DESCRICAO").AsString(),
                                 cdes.IsNull() ? int64_t{0} : cdes.AsInteger()});
    }
    std::vector<TEventoNaoEnviado> naoEnviados;
    for (movimento->First(); !movimento->Eof(); movimento->Next()) {
      const std::string codigo = TrimText(movimento->FieldByName("EVENTO").AsString());
      auto it = cadastro.find(codigo);
      if (codigo.empty() || it == cadastro.end() || it->second.second != 0) continue;
      naoEnviados.push_back({codigo, it->second.first});
    }
    if (naoEnviados.empty()) return;
    std::string aviso = "relEventosNaoEnviadosMes";
    for (const TEventoNaoEnviado& e : naoEnviados) aviso += " " + e.EVENTO;
    if (!AvisoNovo(aviso)) return;
    // The header label reads " Empresa: <name>"; the report prints its own
    // "Empresa: " before the name.
    std::string empresa = TrimText(rotuloEmpresa);
    if (empresa.rfind("Empresa:", 0) == 0) empresa = TrimText(empresa.substr(8));
    const TRelatorio relatorio = RelatorioEventosNaoEnviados(
        naoEnviados, empresa,
        FormatDateTimeMask(janela_.GanchosDoPrograma().Agora(), "dd/mm/yyyy"));
    janela_.MostraRelatorio(relatorio);
  } catch (const std::exception& e) {
    // The report is a courtesy before sending: its failure stops nothing.
    janela_.GanchosDoPrograma().Log("Relatório de eventos não enviados: " + std::string(e.what()));
  }
}
