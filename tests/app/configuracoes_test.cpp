// The settings file, its cipher and the settings applied to the eSocial
// component; the copy identifier of the control file; the user's skin.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "app/core/configuracoes_app.h"
#include "app/core/pastas_usuario.h"
#include "foundation/config/certificados_conf.h"
#include "foundation/util/code_page.h"
#include "foundation/util/text_utils.h"
#include "tests/support/ambiente.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/files.h"
#include "tests/support/sample_install.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_certificates.h"

namespace {

namespace fs = std::filesystem;

using kvtest::TAmbiente;

mode_t Permissoes(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

// Every Windows-1252 character, 0x01 to 0xFF, as UTF-8.
std::string TodosOsCaracteres() {
  std::string texto;
  for (int b = 1; b < 256; ++b)
    AppendUTF8(texto, Win1252ToCodePoint(static_cast<unsigned char>(b)));
  return texto;
}

TEST(Configuracoes, PastaPorUsuarioEArquivoSoDoDono) {
  kvtest::ScratchDir dir("kvcfg");
  {
    TAmbiente xdg("XDG_CONFIG_HOME", (dir.path() / "xdg").string());
    ::unsetenv("KVESOCIAL_CONFIG_DIR");
    EXPECT_EQ(TArquivoConfiguracoes::CaminhoPadrao(),
              dir.path() / "xdg" / "kvesocial" / "KVeSocial.ini");
    TAmbiente proprio("KVESOCIAL_CONFIG_DIR", (dir.path() / "cfg").string());
    EXPECT_EQ(TArquivoConfiguracoes::CaminhoPadrao(), dir.path() / "cfg" / "KVeSocial.ini");
  }
  TArquivoConfiguracoes ini(dir.path() / "cfg" / "KVeSocial.ini");
  ini.Grava("/ORVA/FIRMA1",
            {{"DIRETORIO", "/home/ana/Certificados/Padaria São João.pfx"}, {"SENHA", "segredo"}});
  EXPECT_EQ(Permissoes(ini.Arquivo()), 0600u);
  EXPECT_EQ(Permissoes(ini.Arquivo().parent_path()), 0700u);
  // Windows-1252 on disk, the password enciphered.
  const std::string bytes = kvtest::FileText(ini.Arquivo());
  EXPECT_NE(bytes.find("[CERTIFICADO_/ORVA/FIRMA1]\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Padaria S\xE3o Jo\xE3o.pfx"), std::string::npos);
  EXPECT_EQ(bytes.find("segredo"), std::string::npos);
  EXPECT_EQ(ini.Le("/ORVA/FIRMA1", "DIRETORIO"), "/home/ana/Certificados/Padaria São João.pfx");
  EXPECT_EQ(ini.Le("/ORVA/FIRMA1", "SENHA"), "segredo");
  // A value the code page cannot hold is refused, and the file stays as it was.
  EXPECT_THROW(ini.Grava("/ORVA/FIRMA1", {{"DIRETORIO", "/certificados/証明書.pfx"}}),
               EConfiguracao);
  EXPECT_EQ(kvtest::FileText(ini.Arquivo()), bytes);
}

// kvesocial-config takes a password from its standard input (or a prompt),
// never from its command line, where ps and the shell's history would show it.
TEST(Configuracoes, FerramentaLeASenhaDaEntradaNuncaDaLinhaDeComando) {
  kvtest::ScratchDir dir("kvcfg");
  TAmbiente proprio("KVESOCIAL_CONFIG_DIR", (dir.path() / "cfg").string());
  const std::string programa = kvtest::ShellQuote(KV_CONFIG_TOOL) + " /ORVA/FIRMA1 ";
  std::ofstream(dir.path() / "entrada") << "senha do certificado\r\nsenha do banco\n";
  int st = -1;
  std::string saida =
      kvtest::Run(programa + "DIRETORIO=/certs/a.pfx SENHA UF=SP MYSQL_SENHA < " +
                      kvtest::ShellQuote((dir.path() / "entrada").string()) + " 2>&1",
                  &st);
  ASSERT_EQ(st, 0) << saida;
  TArquivoConfiguracoes ini(dir.path() / "cfg" / "KVeSocial.ini");
  EXPECT_EQ(ini.Le("/ORVA/FIRMA1", "SENHA"), "senha do certificado");
  EXPECT_EQ(ini.Le("/ORVA/FIRMA1", "MYSQL_SENHA"), "senha do banco");
  EXPECT_EQ(ini.Le("/ORVA/FIRMA1", "DIRETORIO"), "/certs/a.pfx");
  EXPECT_EQ(ini.Le("/ORVA/FIRMA1", "UF"), "SP");
  const std::string antes = kvtest::FileText(ini.Arquivo());

  // On the command line it is refused, and nothing is written.
  saida = kvtest::Run(programa + "SENHA=outra UF=RJ 2>&1", &st);
  EXPECT_EQ(st, 2);
  EXPECT_NE(saida.find("não é aceita na linha de comando"), std::string::npos) << saida;
  // Nor without the input it needs.
  kvtest::Run(programa + "SENHA < /dev/null 2>&1", &st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(kvtest::FileText(ini.Arquivo()), antes);
}

TEST(Configuracoes, CifraDevolveTodoCaractereWindows1252) {
  const TCifraKV cifra;
  const std::string todos = TodosOsCaracteres();
  EXPECT_EQ(cifra.Decifra(cifra.Cifra(todos)), todos);
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  EXPECT_EQ(cifra.DecifraBytes(cifra.CifraBytes(bytes + bytes)), bytes + bytes);
  EXPECT_EQ(cifra.Cifra(""), "");
  EXPECT_THROW(TCifraKV("curta"), std::invalid_argument);
  EXPECT_THROW(TCifraKV(std::string(49, 'a') + "1"), std::invalid_argument);

  // Through the settings file as well, alone and among other keys.
  kvtest::ScratchDir dir("kvcfg");
  TArquivoConfiguracoes ini(dir / "KVeSocial.ini");
  ini.Grava("/ORVA/FIRMA1", {{"SENHA", todos}, {"UF", "SP"}});
  EXPECT_EQ(ini.Le("/ORVA/FIRMA1", "SENHA"), todos);
  EXPECT_EQ(ini.Le("/ORVA/FIRMA1", "UF"), "SP");
  for (const std::string senha : {" a ", "%41", "\t", "ção ", "", "senha comum 123!"}) {
    ini.Grava("/ORVA/FIRMA1", {{"SENHA", senha}});
    EXPECT_EQ(ini.Le("/ORVA/FIRMA1", "SENHA"), senha) << senha;
  }
  // An ASCII password is stored as the cipher's bytes, as the original
  // program's files hold it.
  ini.Grava("/ORVA/FIRMA1", {{"SENHA", "Senha#2019"}});
  EXPECT_NE(kvtest::FileText(ini.Arquivo()).find("SENHA=" + cifra.Cifra("Senha#2019") + "\r\n"),
            std::string::npos);
  // The empty password is an empty value.
  ini.Grava("/ORVA/FIRMA1", {{"SENHA", ""}});
  EXPECT_NE(kvtest::FileText(ini.Arquivo()).find("SENHA=\r\n"), std::string::npos);
}

// One company folder is one section, and one run-files folder, however it is
// written (relative to the current folder, "./" and a trailing separator, a
// symbolic link); another root's FIRMA1 never shares them; a section an
// earlier version wrote under another name of the folder (upper-cased,
// through a link) is still the folder's.
TEST(Configuracoes, UmaPastaUmaSecao) {
  kvtest::ScratchDir dir("kvcfg");
  const fs::path raiz = dir.path() / "raiz", outra = dir.path() / "outra";
  for (const fs::path& r : {raiz, outra, dir.path() / "antiga"})
    fs::create_directories(r / "FIRMA1");
  fs::create_directory_symlink(raiz, dir.path() / "atalho");
  fs::create_directory_symlink(dir.path() / "antiga", dir.path() / "elo");
  TAmbiente estado("XDG_STATE_HOME", (dir.path() / "estado").string());
  TArquivoConfiguracoes ini(dir.path() / "cfg" / "KVeSocial.ini");
  ini.Grava((raiz / "FIRMA1").string(), {{"UF", "SP"}});
  {
    std::ofstream antigo(ini.Arquivo(), std::ios::binary | std::ios::app);
    antigo << "[DADOS_" << UpperCaseAscii((dir.path() / "elo" / "FIRMA1").string())
           << "]\r\nUF=RJ\r\n";
  }
  const fs::path antes = fs::current_path();
  struct TCaso {
    fs::path de;  // the current folder
    std::string pasta, uf;
    bool mesmaDaRaiz;  // the run files of raiz/FIRMA1
  };
  const TCaso casos[] = {
      {raiz, "./FIRMA1/", "SP", true},
      {raiz, "FIRMA1", "SP", true},
      {dir.path(), (dir.path() / "atalho" / "FIRMA1").string(), "SP", true},
      {outra, "FIRMA1", "MG", false},
      {dir.path(), (outra / "FIRMA1").string(), "MG", false},
      {dir.path(), (dir.path() / "antiga" / "FIRMA1").string(), "RJ", false},
  };
  const fs::path estadoDaRaiz = PastaEstado((raiz / "FIRMA1").string());
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.de.string() + " " + c.pasta);
    fs::current_path(c.de);
    EXPECT_EQ(ini.Le(c.pasta, "UF"), c.uf);
    EXPECT_EQ(PastaEstado(c.pasta) == estadoDaRaiz, c.mesmaDaRaiz);
  }
  fs::current_path(antes);
}

TEST(Configuracoes, PadroesEListasComoGravadas) {
  kvtest::TEmpresaTeste e;
  TfrmeSocial& frm = e.frm();
  TConfiguracoesEmpresa& cfg = e.inicio().Configuracoes();
  cfg.DefineArquivoConfiguracoes(e.Raiz() / "cfg" / "KVeSocial.ini");
  e.inicio().DadosInicio().mDiretorio_Empresa = "/ORVA/FIRMA1";
  frm.cbSSLType.ItemIndex = 5;
  frm.cVersaoWebService.ItemIndex = 2;
  cfg.LeConfiguracoes();  // no file: every default
  EXPECT_EQ(frm.edt_UF.Text, "MG");
  EXPECT_EQ(frm.edtCertificadoDiretorio.Text, "");
  EXPECT_EQ(frm.eCertificadoSenha.Text, "");
  EXPECT_EQ(frm.edt_IDTRANSMISSOR.Text, "");
  EXPECT_EQ(frm.cVersaoWebService.ItemIndex, 0);
  EXPECT_EQ(frm.cbSSLType.ItemIndex, 0);

  struct Caso {
    std::string versao, ssl;
    int indiceVersao, indiceSsl;
  };
  TArquivoConfiguracoes ini(cfg.ArquivoConfiguracoes());
  for (const Caso& c :
       {Caso{"1", "5", 1, 5}, Caso{"2", "", 0, 0}, Caso{"x", "abc", 0, 0}, Caso{"0", "99", 0, 0}}) {
    ini.Grava("/ORVA/FIRMA1", {{"VERSAO_WEBSERVICE", c.versao}, {"SSLTYPE", c.ssl}});
    cfg.LeConfiguracoes();
    EXPECT_EQ(frm.cVersaoWebService.ItemIndex, c.indiceVersao) << c.versao;
    EXPECT_EQ(frm.cbSSLType.ItemIndex, c.indiceSsl) << c.ssl;
  }

  // The seven keys round trip through the edit boxes, per company.
  frm.edtCertificadoDiretorio.Text = "C:\\Certificados\\empresa.pfx";
  frm.eCertificadoSenha.Text = "çenha€";
  frm.eCertificadoNoSerie.Text = "ABC123";
  frm.edt_UF.Text = "SP";
  frm.edt_IDTRANSMISSOR.Text = "11222333000181";
  frm.cVersaoWebService.ItemIndex = 1;
  frm.cbSSLType.ItemIndex = 5;
  cfg.GravaConfiguracoes();
  TInicioPrograma inicio(e.dm(), e.prompt);
  TfrmeSocial& outra = inicio.frm();
  inicio.Configuracoes().DefineArquivoConfiguracoes(cfg.ArquivoConfiguracoes());
  inicio.DadosInicio().mDiretorio_Empresa = "/ORVA/FIRMA1";
  inicio.Configuracoes().LeConfiguracoes();
  EXPECT_EQ(outra.edtCertificadoDiretorio.Text, "C:\\Certificados\\empresa.pfx");
  EXPECT_EQ(outra.eCertificadoSenha.Text, "çenha€");
  EXPECT_EQ(outra.eCertificadoNoSerie.Text, "ABC123");
  EXPECT_EQ(outra.edt_UF.Text, "SP");
  EXPECT_EQ(outra.edt_IDTRANSMISSOR.Text, "11222333000181");
  EXPECT_EQ(outra.cVersaoWebService.ItemIndex, 1);
  EXPECT_EQ(outra.cbSSLType.ItemIndex, 5);
  inicio.DadosInicio().mDiretorio_Empresa = "/ORVA/FIRMA2";
  inicio.Configuracoes().LeConfiguracoes();
  EXPECT_EQ(outra.edt_UF.Text, "MG");
}

TEST(Configuracoes, ComponenteConfiguradoNaOrdemDaJanela) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  TfrmeSocial& frm = e.frm();
  TAmbiente schemas("ESOCIAL_SCHEMAS", "/srv/esocial/schemas");
  e.inicio().DadosInicio().diretorio = e.Empresa().string();
  frm.cVersaoWebService.ItemIndex = 2;
  frm.edt_UF.Text = "SP";
  frm.edt_IDTRANSMISSOR.Text = "11222333000181";
  frm.eCertificadoNoSerie.Text = "0A1B";
  e.inicio().Configuracoes().ConfiguraComponenteVrex();
  TConfiguracoeseSocial& cfg = frm.VrexeSocial1().Configuracoes();
  EXPECT_EQ(cfg.Geral().VersaoDF(), TVersaoeSocial::ve02_04_02);
  EXPECT_EQ(cfg.Arquivos().PathSchemas(), "/srv/esocial/schemas/");
  EXPECT_EQ(frm.LabelSchemas.Caption, " Schemas na pasta: /srv/esocial/schemas");
  EXPECT_EQ(cfg.Arquivos().PathSalvar(), e.Empresa().string() + "/DocseSocial/");
  EXPECT_EQ(frm.VrexeSocial1().Configuracoes().Arquivos().PathSalvar(),
            e.Empresa().string() + "/DocseSocial/");
  EXPECT_EQ(cfg.WebServices().UF(), "SP");
  EXPECT_EQ(cfg.WebServices().Ambiente(), TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(frm.StatusBar[4], "Ambiente Testes/Homologação");
  EXPECT_EQ(cfg.Geral().SSLCryptLib(), cryWinCrypt);
  EXPECT_EQ(cfg.Geral().SSLXmlSignLib(), xsLibXml2);
  EXPECT_EQ(cfg.Certificados().NumeroSerie(), "0A1B");
  EXPECT_EQ(cfg.Certificados().ArquivoPFX(), "");
  EXPECT_EQ(cfg.Geral().IdEmpregador(), frm.edt_IDEMPREGADO.Text);
  EXPECT_EQ(cfg.Geral().IdTransmissor(), "11222333000181");
  // The transmission handler fills the memos.
  frm.VrexeSocial1().OnTransmissaoEventos("<x/>", TeSocialEventos::eseEnvioLote);
  EXPECT_EQ(frm.Memo_Envio.Lines.Text(), "<x/>\r\n");

  // Production by the company's flag or by shortcut 81.
  frm.Modo().iAtalho = 81;
  e.inicio().Configuracoes().AplicaConfiguracoes(frm.VrexeSocial1());
  EXPECT_EQ(cfg.WebServices().Ambiente(), TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(frm.StatusBar[4], "Ambiente Produção/Real");
}

// The environment the component is set to, and the status bar shows: the
// company's DADOS.ESOCIAL ("P") or the production
// query's shortcut (81); anything else goes to the tests' environment.
TEST(Configuracoes, AmbientePelaEmpresaOuPeloAtalho) {
  struct Caso {
    const char* esocial;
    int atalho;
    bool producao;
  };
  const Caso casos[] = {
      {"H", 0, false}, {"P", 0, true},   {"p", 0, false}, {"", 0, false},
      {"H", 81, true}, {"H", 11, false}, {"P", 11, true},
  };
  kvtest::TEmpresaTeste e;
  e.Abre();
  TfrmeSocial& frm = e.frm();
  TConfiguracoeseSocial& cfg = frm.VrexeSocial1().Configuracoes();
  for (const Caso& c : casos) {
    xbase::TTable& dados = e.dm().adst_DADOS();
    dados.First();
    dados.Edit();
    dados.FieldByName("ESOCIAL").SetAsString(c.esocial);
    dados.Post();
    frm.Modo().iAtalho = c.atalho;
    e.inicio().Configuracoes().AplicaConfiguracoes(frm.VrexeSocial1());
    EXPECT_EQ(cfg.WebServices().Ambiente(),
              c.producao ? TpcnTipoAmbiente::taProducao : TpcnTipoAmbiente::taHomologacao)
        << '"' << c.esocial << "\" " << c.atalho;
    EXPECT_EQ(frm.StatusBar[4],
              c.producao ? "Ambiente Produção/Real" : "Ambiente Testes/Homologação")
        << '"' << c.esocial << "\" " << c.atalho;
  }
}

TEST(Configuracoes, ArquivoPfxTemPrecedenciaEValidadeAvisada) {
  const auto& certs = kvtest::TestCertificates::Get();
  kvtest::TEmpresaTeste e;
  e.Abre();
  TfrmeSocial& frm = e.frm();
  // Both a PFX file and a serial saved: the file is used.
  frm.edtCertificadoDiretorio.Text = certs.ClientPfx().string();
  frm.eCertificadoSenha.Text = certs.Password();
  frm.eCertificadoNoSerie.Text = certs.ClientSerial();
  e.inicio().Configuracoes().AplicaConfiguracoes(frm.VrexeSocial1());
  TCertificadosConf& c = frm.VrexeSocial1().Configuracoes().Certificados();
  EXPECT_EQ(c.ArquivoPFX(), certs.ClientPfx().string());
  EXPECT_EQ(c.NumeroSerie(), "");
  EXPECT_EQ(c.Senha(), certs.Password());
  EXPECT_TRUE(e.prompt.Mensagens.empty());
  // An expired certificate (by the clock of today) is only reported here.
  frm.Ganchos().Relogio = [] { return TDateTime::Now(); };
  frm.edtCertificadoDiretorio.Text = certs.ExpiredPfx().string();
  e.inicio().Configuracoes().AplicaConfiguracoes(frm.VrexeSocial1());
  ASSERT_EQ(e.prompt.Mensagens.size(), 1u);
  EXPECT_EQ(e.prompt.Mensagens[0].rfind("Validade do Certificado Vencida em:\r", 0), 0u);
  EXPECT_EQ(e.prompt.Mensagens[0].size(),
            std::string("Validade do Certificado Vencida em:\r").size() + 10);
  // A wrong password is not detected here.
  frm.eCertificadoSenha.Text = "errada";
  EXPECT_TRUE(e.inicio().Configuracoes().ChecaValidadeCertificado());
}

TEST(Configuracoes, CopiaInstaladaDoArquivoDeControle) {
  {
    kvtest::TEmpresaTeste e;
    e.dm().Conecta(e.Empresa().string(), e.Firma0().string(), e.Raiz().string());
    TConfiguracoesEmpresa& cfg = e.inicio().Configuracoes();
    cfg.DefineArquivoConfiguracoes(e.Raiz() / "cfg" / "KVeSocial.ini");
    EXPECT_EQ(e.dm().LeNomeCopia([&](const std::string& b) { return cfg.cripto_d(b); }), "07123");
  }
  // An installation with its own key names it in the settings.
  const std::string chave = "ZyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDC";
  kvtest::TEmpresaTeste e("--employees 2 --copy 12ABC --cipher-key " + chave);
  e.dm().Conecta(e.Empresa().string(), e.Firma0().string(), e.Raiz().string());
  TConfiguracoesEmpresa& cfg = e.inicio().Configuracoes();
  cfg.DefineArquivoConfiguracoes(e.Raiz() / "cfg" / "KVeSocial.ini");
  TArquivoConfiguracoes(cfg.ArquivoConfiguracoes()).Grava("", {{"CHAVE_CIFRA", chave}});
  EXPECT_EQ(cfg.LeCopiaInstalada(), "12ABC");
}

TEST(Configuracoes, AparenciaDoUsuario) {
  kvtest::TEmpresaTeste e;
  TfrmeSocial& frm = e.frm();
  e.inicio().DadosInicio().mPathSistema = e.Raiz().string();
  std::vector<std::string> aplicadas, log;
  frm.Ganchos().Registra = [&](const std::string& l) { log.push_back(l); };
  {
    std::ofstream ini(e.Raiz() / "orvalo.ini", std::ios::binary);
    ini << "[SKIN]\r\nSKIN_ANA=Dark\r\nSKIN_BIA=Blue\r\nSKIN_CAIO=Caf\xE9\r\n";
  }
  e.inicio().Configuracoes().DefineAplicaSkin([&](const std::string& s) {
    aplicadas.push_back(s);
    return s == "Dark";
  });
  e.inicio().Configuracoes().ajustaSkin("ANA");
  e.inicio().Configuracoes().ajustaSkin("BIA");    // the default look needs nothing
  e.inicio().Configuracoes().ajustaSkin("  ");     // no user
  e.inicio().Configuracoes().ajustaSkin("DIANA");  // no key
  EXPECT_EQ(aplicadas, std::vector<std::string>{"Dark"});
  EXPECT_EQ(e.inicio().Configuracoes().Skin(), "Dark");
  // A skin the window does not have: logged, the default look kept.
  e.inicio().Configuracoes().ajustaSkin("CAIO");
  EXPECT_EQ(aplicadas.back(), "Café");
  EXPECT_EQ(e.inicio().Configuracoes().Skin(), "");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Café"), std::string::npos);
}

}  // namespace
