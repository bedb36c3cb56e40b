// The main window's life cycle without widgets: the command line and the
// folders (FormCreate), the first showing (FormShow), the first activation,
// the close and the Escape key.

#include <cstdlib>
#include <filesystem>

#include "app/core/funcoes_esocial.h"
#include "app/core/pasta_empresa.h"
#include "app/core/pastas_usuario.h"
#include "app/run/consulta_protocolo.h"
#include "app/run/remessa_lote.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/shortcuts/uso_programa.h"
#include "app/window/frm_esocial.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/connection.h"

namespace fs = std::filesystem;

namespace {

// Position of the first "FIRMA" of a folder, in any case; npos when none.
size_t PosicaoFirma(const std::string& pasta) {
  return Maiusculas(pasta).find("FIRMA");
}

// Whether a data folder is there, found as the connections find it (any case).
bool PastaExiste(const std::string& pasta) {
  try {
    xbase::TConnection conexao(pasta);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string SemBarraFinal(std::string pasta) {
  while (pasta.size() > 1 && (pasta.back() == '/' || pasta.back() == '\\')) pasta.pop_back();
  return pasta;
}

}  // namespace

std::string TfrmeSocial::PastaEmpresaPadrao() {
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : "/") / "orva" / "firma212").string();
}

std::string TfrmeSocial::RaizDaEmpresa(const std::string& pasta) {
  const size_t p = PosicaoFirma(pasta);
  return p == std::string::npos ? std::string() : pasta.substr(0, p);
}

std::string TfrmeSocial::Firma0DaEmpresa(const std::string& pasta) {
  std::string raiz = TrimText(RaizDaEmpresa(pasta));
  if (raiz.empty()) {
    // A company folder without "FIRMA": its parent holds the shared folder.
    raiz = fs::path(SemBarraFinal(pasta)).parent_path().string();
  }
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(raiz.empty() ? "." : raiz, ec)) {
    const std::string nome = e.path().filename().string();
    if (Maiusculas(nome) == "FIRMA0" && e.is_directory(ec)) return raiz + nome;
  }
  return raiz + "FIRMA0";
}

TDateTime TfrmeSocial::InicioPeriodicos(TDateTime dtInies) {
  if (dtInies.value <= 0) return TDateTime{};
  int ano = 0, mes = 0, dia = 0;
  TDateTime(dtInies.DatePart().value + 60).DecodeDate(ano, mes, dia);
  if (++mes > 12) {
    mes = 1;
    ++ano;
  }
  return TDateTime::FromDate(ano, mes, 1);
}

std::string TfrmeSocial::VersaoExe() const {
  return VersaoPrograma;
}

bool TfrmeSocial::FormCreate(const std::vector<std::string>& argumentos) {
  try {
    lista_validacoes.Clear();
    btnLer.Visible = false;
    // The two auxiliary grids are hidden by their page (the window).
    sXmlEnvio =
        (PastaEstado(argumentos.empty() ? PastaEmpresaPadrao() : argumentos[0]) / "xmlcons.xml")
            .string();
    sXmlRetorno = (fs::path(sXmlEnvio).parent_path() / "xmlret.xml").string();
    bGerandoLote = false;
    bPrimeira = true;
    bConsultaProtocoloPendente = false;
    bEvento_Individual = false;
    edProtocolo.Text.clear();

    sVersaoSistema = Esquerda(VersaoExe(), 7);
    Formatos = AjustaFormatos();

    cbSSLType.ItemIndex = 0;
    PageControl1.ActivePageIndex = pgEventos;

    // Enabled again by the first showing when there is no shortcut.
    cbS1010.Enabled = false;
    edt_Rub_ini.Enabled = false;
    edt_Rub_fim.Enabled = false;

    auto argumento = [&](size_t i) {
      return i < argumentos.size() ? argumentos[i] : std::string();
    };
    diretorio = argumento(0);
    mUsuario = argumento(1);
    mAtalho = argumentos.size() > 2 ? argumento(2) : "0";
    int64_t atalho = 0;
    if (!TryTextToInt(TrimText(mAtalho), atalho) || atalho < 0 || atalho > 999) {
      // Nothing of the start-up may go on with empty folders.
      prompt_.Informa("Linha de comando inválida: o código de atalho \"" + mAtalho +
                      "\" não é um número.\r\r" + LinhaUsoPrograma());
      return false;
    }
    iAtalho = static_cast<int>(atalho);
    mSelecao1 = argumento(3);
    mSelecao2 = argumento(4);
    mSelecao3 = argumento(5);
    mSelecao4 = argumento(6);

    if (TrimView(diretorio).empty()) diretorio = PastaEmpresaPadrao();
    diretorio = ReplaceAll(diretorio, "\\", "/");
    mDiretorio_Empresa = NomeEmpresaConfig(diretorio);
    cbEvento.ItemIndex = -1;

    mPathSistema = RaizDaEmpresa(diretorio);
    mDiretorio_FIRMA0 = Firma0DaEmpresa(diretorio);

    // An unreadable control file leaves the copy identifier empty; the
    // program goes on (the folders are known). Without the company folder
    // the company open says so, once, and ends the program: the control
    // file beside it is not looked for.
    if (PastaExiste(diretorio)) {
      try {
        dm_.Conecta("", "", mPathSistema);
        LeCopiaInstalada();
      } catch (const std::exception& e) {
        MostraSituacaoAtipica(e);
      }
    }
    return true;
  } catch (const std::exception& e) {
    MostraSituacaoAtipica(e);
    return false;
  }
}

bool TfrmeSocial::FormShow() {
  // The skin named by the data module (none by default) is applied at the
  // first activation; a missing skin only leaves the default look.
  if (!AbreEmpresa()) {
    FechaComMensagem("");
    return false;
  }
  ConfiguraComponenteVrex();

  PagCont_Eventos.ActivePageIndex = peTabelas;
  TAtalhoEvento(*this).ChecaTrocaAtalho();

  if (Atalho() != TAtalho::Nenhum) {
    for (int p : {peEnvioLote, peExclusao, peTabelas, peNaoPeriodicos, pePeriodicos, peIndividual})
      PagCont_Eventos[p].TabVisible = false;
    PageControl1[pgConferencia].TabVisible = false;
    PagCont_Eventos[peIndividual].Enabled = false;
    chkS1000Excluir.Enabled = false;
    Panel_Recibo.Visible = false;
  }

  btnProcessaRetorno.Visible = false;
  if (Atalho() == TAtalho::Nenhum) {
    cbS1010.Enabled = true;
    edt_Rub_ini.Enabled = true;
    edt_Rub_fim.Enabled = true;
  }

  // A branch establishment sends no employer-wide tables.
  const std::string& id = edt_IDEMPREGADO.Text;
  if (id.size() == 14 && id.substr(8, 4) != "0001") {
    for (TCheckBox* c : {&c_Lote_1000, &c_Lote_1030, &c_Lote_1050, &cbS1030, &cbS1050, &cbS1070})
      c->Enabled = false;
    if (Atalho() != TAtalho::Nenhum) cbS1000.Enabled = false;
  }

  AplicaAtalhoInicial();
  if (bFecharSolicitado) return false;

  // No shortcut, or one that opens a page: the last protocol is shown.
  if (iAtalho < Numero(TAtalho::Funcao)) {
    xbase::TTable& historico = dm_.adst_ES_HIST();
    historico.Last();
    edProtocolo.Text =
        historico.Eof() ? std::string() : TrimText(historico.FieldByName("PROTOCOLO").AsString());
  }
  panel_DadosAdicionais.Visible = PageControl1.ActivePageIndex == pgEventos &&
                                  PagCont_Eventos.ActivePageIndex != peConsultaProtocolo;
  return true;
}

void TfrmeSocial::FormActivate() {
  if (!bPrimeira) return;
  ajustaSkin(mUsuario);
  dm_.DefineNomeTabelaDocumento();
  ExportaBDMysql();

  if (bConsultaProtocoloPendente) {
    xbase::TTable& h = dm_.adst_ES_HIST();
    if (!h.Eof()) {
      edProtocolo.Text = TrimText(h.FieldByName("PROTOCOLO").AsString());
      btnGerar.Enabled = false;
      prompt_.Informa(" Favor Consulta Retorno \r\r Protocolo:" + edProtocolo.Text +
                      "\r Registro:" + TrimText(h.FieldByName("EVENTO").AsString()) + "\r" +
                      TrimText(h.FieldByName("TIPO").AsString()) + " :" +
                      TrimText(h.FieldByName("REGISTRO").AsString()));
    }
  }
  bPrimeira = false;
  ResolveLotesNoInicio();

  if (SoConsultaProtocolo(Atalho()) && !ChecaVazio(edProtocolo.Text)) {
    TConsultaProtocolo(*this).Btn2_ConsultaprotocoloClick();
  }
}

void TfrmeSocial::ResolveLotesNoInicio() {
  try {
    if (!TRemessaLote(*this).HaLotesPendentes()) return;
  } catch (const std::exception& e) {
    MostraErro(e);
    return;
  }
  prompt_.Informa(
      "Há lote enviado ao eSocial que ainda não tem a sua resposta guardada (o programa "
      "parou, a resposta se perdeu ou demorou demais). Ele é resolvido agora, antes de "
      "qualquer outro envio: os mesmos eventos assinados vão de novo, ou o seu protocolo é "
      "consultado. Nenhum evento dele é gerado de novo.");
  MostraAguarde(false);
  eMostraMsgAguarde = true;
  frmAguarde.Memo1.Lines.Clear();
  try {
    TRemessaLote(*this).ResolveLotesPendentes(true, check_Somente_Validar.Checked);
    frmAguarde.Memo1.Lines.Add("Lotes pendentes resolvidos.");
    if (bConsultaProtocoloPendente) {
      xbase::TTable& h = dm_.adst_ES_HIST();
      h.Last();
      if (h.Eof() || !ChecaVazio(h.FieldByName("COD_RET").AsString())) btnGerar.Enabled = true;
    }
  } catch (const std::exception& e) {
    frmAguarde.btnFechar.Enabled = true;
    MostraErro(e);
    return;
  }
  frmAguarde.btnFechar.Enabled = true;
  EscondeAguarde();
}

void TfrmeSocial::FormClose() {
  ExportaBDMysql();
  dm_.LiberaEmpresa();
  dm_.Desconecta();
  for (const std::string& arquivo : {sXmlEnvio, sXmlRetorno}) {
    if (arquivo.empty()) continue;
    std::error_code ec;
    fs::remove(arquivo, ec);
    if (ec) prompt_.Informa("Erro ao apagar: " + arquivo);
  }
}

void TfrmeSocial::FormKeyDown(int tecla) {
  if (tecla == 27) FechaComMensagem("");
}
