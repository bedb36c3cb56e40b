// The movement critique: every ticked pending record is read with one small
// query and each missing or inconsistent field becomes one line of
// lista_validacoes; the lines are then shown grouped by event type in the
// report relCriticaMovimento.
//
// A field whose column the table lacks reads as empty (the value is missing
// for the critique's purpose), and a field that should hold a number but
// does not gets the field's own line: neither ends the run.
//
// Each kind's critique: critica_tabelas.cpp (S-1000 to S-1070),
// critica_trabalhadores.cpp (S-2200 to S-2300); the record they read,
// registro_critica.h.

#include <charconv>
#include <stdexcept>

#include "app/stages/critica_movimento.h"

#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/reports/relatorios_movimento.h"
#include "app/stages/consulta_pendencias.h"
#include "app/window/modo_janela.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// A pending row's key as a record number; raises for a key that is not one.
int64_t ChaveInteira(const std::string& registro) {
  const std::string t = TrimText(registro);
  int64_t valor = 0;
  auto [p, erro] = std::from_chars(t.data(), t.data() + t.size(), valor);
  if (t.empty() || erro != std::errc() || p != t.data() + t.size())
    throw std::runtime_error("Registro inválido: " + registro);
  return valor;
}

}  // namespace

TCriticaMovimento::TCriticaMovimento(const TContextoEtapas& etapas)
    : ctx_(etapas), dm_(etapas.DM()), linhas_(etapas.Modo().lista_validacoes) {}

void TCriticaMovimento::CriticaMovimento(const std::vector<TPendencia>& pendencias) {
  TPrompt& prompt = ctx_.Prompt();
  if (pendencias.empty()) {
    prompt.Informa(" Nenhuma pendência listada. ");
    return;
  }
  try {
    std::string mensagem = "Nenhum evento selecionado";
    linhas_.Clear();
    for (const TPendencia& p : pendencias) {
      if (!p.checkbox) continue;
      mensagem.clear();
      const std::string digitos = SomenteNumeros(p.tipo);
      const int tipo = digitos.empty() || digitos.size() > 6 ? 0 : std::stoi(digitos);
      switch (tipo) {
        case 1000:
          CriticaS1000(ChaveInteira(p.registro));
          break;
        case 1005:
          CriticaS1005(ChaveInteira(p.registro));
          break;
        case 1010:
          CriticaS1010(p.registro);
          break;
        case 1020:
          CriticaS1020(ChaveInteira(p.registro));
          break;
        case 1030:
          CriticaS1030(p.registro);
          break;
        case 1050:
          CriticaS1050(p.registro);
          break;
        case 1070:
          CriticaS1070(ChaveInteira(p.registro));
          break;
        case 2200:
          CriticaS2200(p.registro);
          break;
        case 2230:
          CriticaS2230(p.registro);
          break;
        case 2250:
          CriticaS2250(ChaveInteira(p.registro));
          break;
        case 2260:
          CriticaS2260(ChaveInteira(p.registro));
          break;
        case 2300:
          CriticaS2300(p.registro);
          break;
        default:
          break;
      }
    }
    if (!mensagem.empty()) {
      prompt.Informa(mensagem);
      return;
    }
    if (linhas_.Empty()) {
      prompt.Informa(" Nenhum registro encontrado ");
      return;
    }
    VTRelatorioCriticaMovimento.clear();
    for (const std::string& linha : linhas_)
      VTRelatorioCriticaMovimento.push_back({linha, linha.substr(0, 6)});
    const std::string empresa = dm_.adst_DADOS().FieldByName("EMPRESA").AsString();
    const TRelatorio relatorio =
        RelatorioCriticaMovimento(VTRelatorioCriticaMovimento, empresa,
                                  FormatDateTimeMask(ctx_.Ganchos().Agora(), "dd/mm/yyyy"));
    ctx_.Atalho().MostraRelatorio(relatorio);
  } catch (const std::exception& e) {
    prompt.Informa(" Falha na validação dos registros. Erro: " + std::string(e.what()));
  }
}
