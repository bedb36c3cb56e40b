// The viewers of the last XML sent and returned, the component's raw
// transmissions in the memos, and the "Imprimir" button (the printing itself
// is TImpressaoValidacoes').

#include <fstream>

#include "app/core/pastas_usuario.h"
#include "app/reports/arvore_xml.h"
#include "app/reports/impressao_validacoes.h"
#include "app/window/frm_esocial.h"

namespace fs = std::filesystem;

namespace {

void Grava(const fs::path& arquivo, const std::string& texto) {
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  saida << texto;
  if (!saida.flush()) throw std::runtime_error("não foi possível gravar " + arquivo.string());
}

}  // namespace

fs::path TfrmeSocial::PastaArquivosXml() {
  // One folder per user and company: two programs on two companies never
  // write over each other's files.
  const fs::path pasta = PastaEstado(PastaEmpresa());
  CriaPastaPrivada(pasta);
  return pasta;
}

void TfrmeSocial::ExibeXMLs() {
  try {
    const fs::path pasta = PastaArquivosXml();
    if (modo_.sXmlEnvio.empty()) modo_.sXmlEnvio = (pasta / "xmlcons.xml").string();
    if (modo_.sXmlRetorno.empty()) modo_.sXmlRetorno = (pasta / "xmlret.xml").string();
    const std::string retorno = Memo_Retorno.Lines.Text();
    const std::string envio = Memo_Envio.Lines.Text();
    if (!Memo_Retorno.Lines.Empty()) Grava(modo_.sXmlRetorno, retorno);
    if (!Memo_Envio.Lines.Empty()) Grava(modo_.sXmlEnvio, envio);
    if (!Memo_Retorno.Lines.Empty()) {
      Grava(pasta / "retorno.xml", retorno);
      TreeView_Retorno.Raiz = MontaArvoreXML(retorno);
      TreeView_Retorno.Indentado = IndentaXml(retorno);
      ++TreeView_Retorno.Versao;
    }
    if (!Memo_Envio.Lines.Empty()) {
      Grava(pasta / "envio.xml", envio);
      TreeView_Envio.Raiz = MontaArvoreXML(envio);
      TreeView_Envio.Indentado = IndentaXml(envio);
      ++TreeView_Envio.Versao;
    }
  } catch (const std::exception& e) {
    // The viewers keep what they had; the refresh is only a convenience.
    Ganchos().Log("Visualização do XML: " + std::string(e.what()));
  }
}

void TfrmeSocial::Button2Click() {
  if (ComboBox1.Items.empty()) {
    Prompt().Informa("Não há impressoras instaladas.");
    return;
  }
  if (ComboBox1.ItemIndex < 0 || ComboBox1.ItemIndex >= static_cast<int>(ComboBox1.Items.size())) {
    Prompt().Informa("Lista de impressoras não disponível.");
    return;
  }
  // The last answer stays in Memo_Retorno: the outcome goes to the status
  // line and the log.
  lb_Impressao.Caption = TImpressaoValidacoes(relatorios_.AbreImpressora, prompt_, ganchos_)
                             .ImprimeArquivoImpressora(memo_Validacoes.Lines, ComboBox1.Text());
}

void TfrmeSocial::ExibeTransmissao(const std::string& AXML, TeSocialEventos ATipo) {
  switch (ATipo) {
    case TeSocialEventos::eseEnvioLote:
    case TeSocialEventos::eseEnvioConsulta:
      Memo_Envio.Lines.SetText(AXML);
      break;
    case TeSocialEventos::eseRetornoLote:
    case TeSocialEventos::eseRetornoConsulta:
      Memo_Retorno.Lines.SetText(AXML);
      break;
  }
}
