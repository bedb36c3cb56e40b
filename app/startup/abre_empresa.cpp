// Opening the company at the first showing: connections, the user lock, the
// company fields, the payroll month and the settings.

#include "app/core/funcoes_esocial.h"
#include "app/startup/inicio_programa.h"
#include "foundation/util/text_utils.h"

namespace {

// Empty when the table has no current record or lacks the column, so a missing field leaves its
// control blank instead of raising.
std::string Campo(xbase::TTable& t, const char* nome) {
  if (t.Eof() || !t.HasField(nome)) return {};
  return TrimText(t.FieldByName(nome).AsString());
}

std::string SemHifen(std::string texto) {
  return ReplaceAll(texto, "-", "");
}

}  // namespace

// Returns false when the lock is refused, when the tables do not open, or when any std::exception
// is raised (shown through MostraSituacaoAtipica). Returns true only once every field and the
// settings were read.
bool TInicioPrograma::AbreEmpresa() {
  try {
    inicio_.mDiretorio_FIRMA0 = Firma0DaEmpresa(frm_.PastaEmpresa());
    dm_.Conecta(frm_.PastaEmpresa(), inicio_.mDiretorio_FIRMA0, inicio_.mPathSistema);
    xbase::TTable& dados = dm_.adst_DADOS();
    dados.First();

    // The query-only shortcuts take no lock and are never refused.
    if (!SoConsultaProtocolo(frm_.Atalho()) && !dm_.TravaEmpresa()) {
      prompt_.Informa(
          "Outro Usuário Esta no Modulo eSocial, ou esta editando o ES_1000 da empresa.");
      return false;
    }
    // A failure closes the window with an empty message and fills none of the fields below.
    if (!dm_.AbreTabelas()) {
      frm_.FechaComMensagem("");
      return false;
    }
    xbase::TTable& es1000 = dm_.adst_S1000();
    // Both tables are rewound because Campo reads only the current record.
    es1000.First();
    dados.First();

    frm_.edt_EMPRESANOME.Text = Campo(dados, "EMPRESA");
    frm_.edt_IDEMPREGADO.Text = Campo(dados, "CGC");
    const std::string& copia = inicio_.sNomeCopia;
    frm_.StatusBar[0] = "Cópia: " + Copia(copia, 1, 2) + "-" + Copia(copia, 3, 3);
    frm_.StatusBar[1] = "Usuário: " + inicio_.mUsuario;
    frm_.StatusBar[2] = "Diretório: " + frm_.PastaEmpresa();
    frm_.StatusBar[3] = "Versão: " + inicio_.sVersaoSistema;
    frm_.edt_EMPRESA_CNAE.Text = Campo(dados, "CNAE");
    frm_.edt_EMPRESA_CLASSTRIB.Text = Campo(es1000, "CLASSTRIB");
    frm_.edt_EMPRESA_NATJURIDICA.Text = Campo(es1000, "NATJURID");
    frm_.edt_EMPRESA_CONTATO.Text = Campo(dados, "RESP_BU");
    frm_.edt_EMPRESA_CPF.Text = Campo(dados, "CPF_BU");
    frm_.edt_EMPRESA_FONE.Text = SemHifen(Campo(dados, "FONE_BU"));
    frm_.edt_EMPRESA_CELULAR.Text = SemHifen(Campo(dados, "FONE_BU"));
    frm_.edt_EMPRESA_EMAIL.Text = Campo(dados, "EMAIL_BU");

    const std::string iniTab = Campo(dados, "EDINI_TAB");
    frm_.edt_INI_VALIDAD_TABELAS.Text = ChecaVazio(iniTab) ? "2016-01" : iniTab;
    // The start of the periodic events is read only when the column exists and a record is
    // current; otherwise it stays as it was.
    if (dados.HasField("DT_INIES") && !dados.Eof())
      inicio_.dDataInicioPeriodicos = InicioPeriodicos(dados.FieldByName("DT_INIES").AsDateTime());

    // MES_FO "mm/aaaa"; month 13 is the thirteenth salary, sent as annual.
    const std::string mesFo = Campo(dados, "MES_FO");
    // "05/2024" gives month "05" and year "2024", so "2024-05". "13/2023" gives "2023-12", with
    // both period lists at their second item and payment unticked.
    const std::string mes = Copia(mesFo, 1, 2);
    const std::string ano = Copia(mesFo, 4, 4);
    if (mes == "13") {
      frm_.edt_MES_FOLHA.Text = ano + "-12";
      frm_.cbbPerApurLote.ItemIndex = 1;
      frm_.cbbPerApur.ItemIndex = 1;
      frm_.cb_Pgto.Checked = false;
    } else {
      frm_.edt_MES_FOLHA.Text = ano + "-" + mes;
    }
    frm_.MostraMesFolha();
    // The CPF on the certificate page starts as the contact's CPF read above.
    frm_.edCPF.Text = frm_.edt_EMPRESA_CPF.Text;

    // LeConfiguracoes overwrites the transmitter field, so the fallback to the company's CGC has
    // to come after it.
    configuracoes_.LeConfiguracoes();
    if (TrimView(frm_.edt_IDTRANSMISSOR.Text).empty())
      frm_.edt_IDTRANSMISSOR.Text = Campo(dados, "CGC");
    frm_.labelEmpresa.Caption = " Empresa: " + Campo(dados, "EMPRESA");
    return true;
  } catch (const std::exception& e) {
    frm_.MostraSituacaoAtipica(e);
    return false;
  }
}
