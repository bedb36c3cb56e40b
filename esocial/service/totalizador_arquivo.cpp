#include "esocial/service/totalizador_arquivo.h"

#include "foundation/dfe/vrex_dfe.h"
#include "foundation/util/file_utils.h"

namespace {

bool Digitos(std::string_view texto) {
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

// A piece of outside text fit for a message: printable ASCII, at most 60 characters.
std::string ParaMensagem(std::string_view texto) {
  std::string out;
  for (char c : texto.substr(0, 60)) out += (c >= 32 && c < 127) ? c : '?';
  if (texto.size() > 60) out += "...";
  return out;
}

}  // namespace

std::string NomeArquivoTotalizador(std::string_view IdEvento, std::string_view tipo) {
  bool idValido =
      IdEvento.size() == 36 && IdEvento.substr(0, 2) == "ID" && Digitos(IdEvento.substr(2));
  bool tipoValido = tipo.size() == 5 && tipo[0] == 'S' && Digitos(tipo.substr(1));
  if (!idValido || !tipoValido) return {};
  return std::string(IdEvento) + "-" + std::string(tipo) + ".xml";
}

int SalvarTotalizadores(const TRetConsultaLote& Ret, const TGravarTotalizador& Gravar,
                        const TOnMensagemRetorno& Aviso) {
  int salvos = 0;
  for (const TRetEventosCollectionItem& evento : Ret.RetEventos) {
    for (const TtotCollectionItem& tot : evento.tot) {
      if (tot.XML.empty()) continue;
      std::string nome = NomeArquivoTotalizador(evento.Id, tot.tipo);
      if (nome.empty()) {
        if (Aviso)
          Aviso("Totalizador não salvo: Id do evento \"" + ParaMensagem(evento.Id) +
                "\" ou tipo \"" + ParaMensagem(tot.tipo) + "\" fora do formato esperado.");
        continue;
      }
      if (Gravar(nome, tot.XML)) ++salvos;
    }
  }
  return salvos;
}

int SalvarTotalizadores(const TRetConsultaLote& Ret, TVrexDFe& Dono, const std::string& Pasta,
                        const TOnMensagemRetorno& Aviso) {
  // A lot's totalizers come by the dozen: written as one batch, made durable together
  // (one flush of their contents and one of the folder instead of one per file).
  TFileBatch lote;
  const int salvos = SalvarTotalizadores(
      Ret,
      [&](const std::string& nome, const std::string& xml) {
        return Dono.GravarNaPasta(nome, xml, Pasta, true, &lote);
      },
      Aviso);
  return Dono.GravarLote(lote) ? salvos : 0;
}
