// The main window's life cycle without widgets: the command line and the
// folders (FormCreate), the first showing (FormShow), the first activation,
// the close and the Escape key.

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/core/funcoes_esocial.h"
#include "app/core/pasta_empresa.h"
#include "app/core/pastas_usuario.h"
#include "app/core/protocolo_pendente.h"
#include "app/run/remessa_lote.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/shortcuts/atalho_uso.h"
#include "app/stages/botoes_consulta_protocolo.h"
#include "app/stages/pagina_geracao.h"
#include "app/startup/inicio_programa.h"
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

std::string TInicioPrograma::PastaEmpresaPadrao() {
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : "/") / "orva" / "firma212").string();
}

std::string TInicioPrograma::RaizDaEmpresa(const std::string& pasta) {
  const size_t p = PosicaoFirma(pasta);
  return p == std::string::npos ? std::string() : pasta.substr(0, p);
}

std::string TInicioPrograma::Firma0DaEmpresa(const std::string& pasta) {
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

TDateTime TInicioPrograma::InicioPeriodicos(TDateTime dtInies) {
  if (dtInies.value <= 0) return TDateTime{};
  int ano = 0, mes = 0, dia = 0;
  TDateTime(dtInies.DatePart().value + 60).DecodeDate(ano, mes, dia);
  if (++mes > 12) {
    mes = 1;
    ++ano;
  }
  return TDateTime::FromDate(ano, mes, 1);
}

std::string TInicioPrograma::VersaoExe() const {
  return frm_.VersaoPrograma;
}

bool TInicioPrograma::FormCreate(const std::vector<std::string>& argumentos) {
  try {
    modo_.lista_validacoes.Clear();
    frm_.btnLer.Visible = false;
    // The two auxiliary grids are hidden by their page (the window).
    modo_.sXmlEnvio =
        (PastaEstado(argumentos.empty() ? PastaEmpresaPadrao() : argumentos[0]) / "xmlcons.xml")
            .string();
    modo_.sXmlRetorno = (fs::path(modo_.sXmlEnvio).parent_path() / "xmlret.xml").string();
    modo_.bGerandoLote = false;
    modo_.bPrimeira = true;
    modo_.bConsultaProtocoloPendente = false;
    modo_.registroArmado.reset();
    frm_.edProtocolo.Text.clear();

    inicio_.sVersaoSistema = Esquerda(VersaoExe(), 7);

    frm_.cbSSLType.ItemIndex = 0;
    frm_.PageControl1.ActivePageIndex = frm_.pgEventos;

    // Enabled again by the first showing when there is no shortcut.
    frm_.cbS1010.Enabled = false;
    frm_.edt_Rub_ini.Enabled = false;
    frm_.edt_Rub_fim.Enabled = false;

    auto argumento = [&](size_t i) {
      return i < argumentos.size() ? argumentos[i] : std::string();
    };
    inicio_.diretorio = argumento(0);
    inicio_.mUsuario = argumento(1);
    inicio_.mAtalho = argumentos.size() > 2 ? argumento(2) : "0";
    int64_t atalho = 0;
    if (!TryTextToInt(TrimText(inicio_.mAtalho), atalho) || atalho < 0 || atalho > 999) {
      // Nothing of the start-up may go on with empty folders.
      prompt_.Informa("Linha de comando inválida: o código de atalho \"" + inicio_.mAtalho +
                      "\" não é um número.\r\r" + LinhaUsoPrograma());
      return false;
    }
    modo_.iAtalho = static_cast<int>(atalho);
    modo_.mSelecao1 = argumento(3);

    if (TrimView(inicio_.diretorio).empty()) inicio_.diretorio = PastaEmpresaPadrao();
    inicio_.diretorio = ReplaceAll(inicio_.diretorio, "\\", "/");
    inicio_.mDiretorio_Empresa = NomeEmpresaConfig(inicio_.diretorio);
    frm_.cbEvento.ItemIndex = -1;

    inicio_.mPathSistema = RaizDaEmpresa(inicio_.diretorio);
    inicio_.mDiretorio_FIRMA0 = Firma0DaEmpresa(inicio_.diretorio);

    // Without the company folder the company open says so, once, and ends
    // the program: the control file beside it is not looked for.
    if (PastaExiste(inicio_.diretorio)) {
      try {
        dm_.Conecta("", "", inicio_.mPathSistema);
        inicio_.sNomeCopia = configuracoes_.LeCopiaInstalada();
      } catch (const std::exception& e) {
        frm_.MostraSituacaoAtipica(e);
      }
    }
    return true;
  } catch (const std::exception& e) {
    frm_.MostraSituacaoAtipica(e);
    return false;
  }
}

bool TInicioPrograma::FormShow() {
  // The skin named by the data module (none by default) is applied at the
  // first activation; a missing skin only leaves the default look.
  if (!AbreEmpresa()) {
    frm_.FechaComMensagem("");
    return false;
  }
  configuracoes_.ConfiguraComponenteVrex();
  RemoveSobrasDeArquivos();

  frm_.PagCont_Eventos.ActivePageIndex = frm_.peTabelas;
  TAtalhoEvento(frm_).ChecaTrocaAtalho();

  if (frm_.Atalho() != TAtalho::Nenhum) {
    for (int p : {frm_.peEnvioLote, frm_.peExclusao, frm_.peTabelas, frm_.peNaoPeriodicos,
                  frm_.pePeriodicos, frm_.peIndividual})
      frm_.PagCont_Eventos[p].TabVisible = false;
    frm_.PageControl1[frm_.pgConferencia].TabVisible = false;
    frm_.PagCont_Eventos[frm_.peIndividual].Enabled = false;
    frm_.chkS1000Excluir.Enabled = false;
    frm_.Panel_Recibo.Visible = false;
  }

  frm_.btnProcessaRetorno.Visible = false;
  if (frm_.Atalho() == TAtalho::Nenhum) {
    frm_.cbS1010.Enabled = true;
    frm_.edt_Rub_ini.Enabled = true;
    frm_.edt_Rub_fim.Enabled = true;
  }

  // A branch establishment sends no employer-wide tables.
  const std::string& id = frm_.edt_IDEMPREGADO.Text;
  if (id.size() == 14 && id.substr(8, 4) != "0001") {
    for (TCheckBox* c : {&frm_.c_Lote_1000, &frm_.c_Lote_1030, &frm_.c_Lote_1050, &frm_.cbS1030,
                         &frm_.cbS1050, &frm_.cbS1070})
      c->Enabled = false;
    if (frm_.Atalho() != TAtalho::Nenhum) frm_.cbS1000.Enabled = false;
  }

  AplicaAtalhoInicial();
  if (modo_.bFecharSolicitado) return false;

  // No shortcut, or one that opens a page: the last protocol is shown.
  if (modo_.iAtalho < Numero(TAtalho::Funcao)) {
    xbase::TTable& historico = dm_.adst_ES_HIST();
    historico.Last();
    frm_.edProtocolo.Text =
        historico.Eof() ? std::string() : TrimText(historico.FieldByName("PROTOCOLO").AsString());
  }
  frm_.panel_DadosAdicionais.Visible =
      frm_.PageControl1.ActivePageIndex == frm_.pgEventos &&
      frm_.PagCont_Eventos.ActivePageIndex != frm_.peConsultaProtocolo;
  return true;
}

void TInicioPrograma::FormActivate() {
  if (!modo_.bPrimeira) return;
  configuracoes_.ajustaSkin(inicio_.mUsuario);
  mirror_.ExportaBDMysql();

  // The row waiting is looked up again: a shortcut's preparation left the
  // history on its own record's rows, which may all be answered.
  if (modo_.bConsultaProtocoloPendente) {
    if (const std::optional<TLinhaSemResposta> linha = UltimaLinhaSemResposta(historico_)) {
      frm_.edProtocolo.Text = linha->protocolo;
      frm_.btnGerar.Enabled = false;
      prompt_.Informa(" Favor Consulta Retorno \r\r Protocolo:" + linha->protocolo +
                      "\r Registro:" + linha->evento + "\r" + linha->tipo + " :" + linha->registro);
    }
  }
  modo_.bPrimeira = false;
  const bool registroAntesDosLotes = RegistroAntesDosLotes();
  ResolveLotesNoInicio();
  if (registroAntesDosLotes) PreparaAtalhoAposLotes();

  if (SoConsultaProtocolo(frm_.Atalho()) && !ChecaVazio(frm_.edProtocolo.Text)) {
    TBotoesConsultaProtocolo(frm_).Btn2_ConsultaprotocoloClick();
  }
}

void TInicioPrograma::ResolveLotesNoInicio() {
  // Only the copy that holds the company sends: a query-only start (11, 81)
  // leaves the lots to it, which may be sending them this very moment.
  if (SoConsultaProtocolo(frm_.Atalho()) || !dm_.EmpresaTravada()) return;
  try {
    if (!TRemessaLote(frm_).HaLotesPendentes()) return;
  } catch (const std::exception& e) {
    frm_.MostraErro(e);
    return;
  }
  prompt_.Informa(
      "Há lote enviado ao eSocial que ainda não tem a sua resposta guardada (o programa "
      "parou, a resposta se perdeu ou demorou demais). Ele é resolvido agora, antes de "
      "qualquer outro envio: os mesmos eventos assinados vão de novo, ou o seu protocolo é "
      "consultado. Nenhum evento dele é gerado de novo.");
  frm_.MostraAguarde(false);
  frm_.frmAguarde.Memo1.Lines.Clear();
  try {
    TRemessaLote(frm_).ResolveLotesPendentes(true, frm_.check_Somente_Validar.Checked);
    frm_.frmAguarde.Memo1.Lines.Add("Lotes pendentes resolvidos.");
    // The lots are settled (a press settles what is still waiting before
    // anything new): the generate button is the clerk's again, unless the
    // shortcut's record was used up by them.
    TPaginaGeracao(frm_).DevolveGerar();
  } catch (const std::exception& e) {
    frm_.frmAguarde.btnFechar.Enabled = true;
    frm_.MostraErro(e);
    return;
  }
  frm_.frmAguarde.btnFechar.Enabled = true;
  frm_.EscondeAguarde();
}

void TInicioPrograma::FormClose() {
  mirror_.ExportaBDMysql();
  dm_.LiberaEmpresa();
  dm_.Desconecta();
  for (const std::string& arquivo : {modo_.sXmlEnvio, modo_.sXmlRetorno}) {
    if (arquivo.empty()) continue;
    std::error_code ec;
    fs::remove(arquivo, ec);
    if (ec) prompt_.Informa("Erro ao apagar: " + arquivo);
  }
}
