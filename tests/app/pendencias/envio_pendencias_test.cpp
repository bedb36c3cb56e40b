// Pending rows sent one by one through the single-record road against the
// local eSocial simulator, and the list's export read back by an
// independent reader (python3-openpyxl).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/reports/exporta_planilha.h"
#include "app/stages/envio_individual.h"
#include "app/stages/lista_pendencias.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/files.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"

namespace {

namespace fs = std::filesystem;

using kvtest::Texto;

int Linha(const std::vector<TPendencia>& l, const std::string& tipo, const std::string& reg) {
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].tipo == tipo && l[i].registro == reg) return static_cast<int>(i);
  return -1;
}

// The ES_HIST rows of one event: OPCAO and receipt.
std::vector<std::pair<int64_t, std::string>> Historico(TDMeSocial& dm, const std::string& evento,
                                                       const std::string& registro) {
  std::vector<std::pair<int64_t, std::string>> out;
  xbase::TTable& h = dm.adst_ES_HIST();
  for (h.First(); !h.Eof(); h.Next())
    if (Texto(h, "EVENTO") == evento && Texto(h, "REGISTRO") == registro)
      out.push_back({h.FieldByName("OPCAO").AsInteger(), Texto(h, "NR_RECIBO")});
  return out;
}

TEST(EnvioPendencias, LinhaMarcadaEnviadaSaiDaProximaLista) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r("--employees 3");
  TfrmeSocial& frm = r.frm();
  TListaPendencias pagina{r.inicio().Etapas()};
  pagina.exibirPendencias();
  const int funcao = Linha(pagina.VTPendencias, "S-1030", "00002");
  const int processo = Linha(pagina.VTPendencias, "S-1070", "1");
  ASSERT_GE(funcao, 0);
  ASSERT_GE(processo, 0);
  pagina.Marca(funcao, true);
  pagina.Marca(processo, true);

  pagina.btnEnviarEventoClick();
  ASSERT_TRUE(r.prompt().Mensagens.empty()) << r.prompt().Mensagens.front();
  EXPECT_EQ(r.Requisicoes("envio").size(), 2u);  // one lot per ticked row
  // Both were new: inclusions, receipted. A process never receipted goes as
  // an inclusion.
  const auto hf = Historico(r.dm(), "S-1030", "00002");
  ASSERT_EQ(hf.size(), 1u);
  EXPECT_EQ(hf[0].first, 1);
  EXPECT_FALSE(hf[0].second.empty());
  const auto hp = Historico(r.dm(), "S-1070", "1");
  ASSERT_EQ(hp.size(), 1u);
  EXPECT_EQ(hp[0].first, 1);
  // The sending ends the single-record mode, and the list, read again,
  // no longer holds the rows sent.
  EXPECT_EQ(frm.Modo().iAtalho, 0);
  EXPECT_FALSE(frm.Modo().bEvento_Individual());
  EXPECT_EQ(Linha(pagina.VTPendencias, "S-1030", "00002"), -1);
  EXPECT_EQ(Linha(pagina.VTPendencias, "S-1070", "1"), -1);
  EXPECT_GE(Linha(pagina.VTPendencias, "S-1030", "00001"), 0);

  // Sent again by its shortcut, the receipted process is an alteration.
  r.Avanca(5);
  TEnvioIndividual envio{r.inicio().Etapas()};
  ASSERT_TRUE(envio.Envia(TAtalho::Processo, "1"));
  const auto hp2 = Historico(r.dm(), "S-1070", "1");
  ASSERT_EQ(hp2.size(), 2u);
  EXPECT_EQ(hp2[1].first, 2);

  // A record that does not exist is not sent, and the wait window says so.
  const size_t lotes = r.Requisicoes("envio").size();
  EXPECT_FALSE(envio.Envia(TAtalho::Funcao, "99999"));
  EXPECT_EQ(r.Requisicoes("envio").size(), lotes);
  envio.Conclui();
  EXPECT_EQ(envio.NaoEnviados(),
            std::vector<std::string>{"Função - S-1030 99999: registro não encontrado."});
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines.Last(), envio.NaoEnviados().back());
}

// ---- export ------------------------------------------------------------------

// Debian's interpreter: python3-openpyxl installs into it.
constexpr const char* kPython = "/usr/bin/python3";

bool TemOpenpyxl() {
  return std::system((std::string(kPython) + " -c 'import openpyxl' >/dev/null 2>&1").c_str()) == 0;
}

// The workbook's cells, one row per line, cells separated by tabs (booleans
// as TRUE/FALSE, empty cells empty), as openpyxl reads them.
std::string LePlanilha(const fs::path& arquivo, const fs::path& pasta) {
  const fs::path script = pasta / "le.py";
  const fs::path saida = pasta / "saida.txt";
  {
    std::ofstream s(script);
    s << "import sys, openpyxl\n"
         "wb = openpyxl.load_workbook(sys.argv[1])\n"
         "ws = wb.active\n"
         "out = open(sys.argv[2], 'w', encoding='utf-8')\n"
         "for row in ws.iter_rows(values_only=True):\n"
         "    cells = []\n"
         "    for v in row:\n"
         "        if v is None: cells.append('')\n"
         "        elif isinstance(v, bool): cells.append('TRUE' if v else 'FALSE')\n"
         "        else: cells.append(str(v))\n"
         "    out.write('\\t'.join(cells).rstrip('\\t') + '\\n')\n";
  }
  const std::string cmd = std::string(kPython) + " '" + script.string() + "' '" + arquivo.string() +
                          "' '" + saida.string() + "'";
  if (std::system(cmd.c_str()) != 0) return "<falhou>";
  return kvtest::FileText(saida);
}

std::string Esperado(const TGradeExportacao& g) {
  std::string s;
  auto linha = [&](std::vector<std::string> c) {
    while (!c.empty() && c.back().empty()) c.pop_back();
    for (size_t i = 0; i < c.size(); ++i) s += (i ? "\t" : "") + c[i];
    s += "\n";
  };
  std::vector<std::string> cab;
  for (const auto& c : g.colunas) cab.push_back(c.titulo);
  linha(cab);
  for (const auto& l : g.linhas) {
    if (l.nivelGrupo >= 0) {
      linha({l.grupo});
      continue;
    }
    std::vector<std::string> c;
    for (const auto& cel : l.celulas)
      c.push_back(cel.marcado ? (*cel.marcado ? "TRUE" : "FALSE") : cel.texto);
    linha(c);
  }
  return s;
}

TEST(ExportaPendencias, PlanilhaLidaDeVoltaComAsMesmasLinhasECabecalhos) {
  if (!TemOpenpyxl()) {
    if (kvtest::UnderCi()) FAIL() << "python3-openpyxl ausente";
    GTEST_SKIP() << "python3-openpyxl ausente";
  }
  kvtest::TEmpresaTeste empresa("--employees 4");
  empresa.Abre();
  TListaPendencias pagina{empresa.inicio().Etapas()};

  // An empty list exports nothing.
  pagina.btnExportarExcelClick();
  EXPECT_EQ(empresa.prompt.Mensagens.back(), "Nenhum dado para ser exportado!");
  EXPECT_TRUE(empresa.prompt.PedidosArquivo.empty());

  pagina.exibirPendencias();
  pagina.Marca(1, true);
  const fs::path arquivo = empresa.Raiz() / "Pendências do eSocial";
  empresa.prompt.Arquivos.push_back(arquivo.string());  // the user keeps the name
  std::string aberto;
  pagina.AbreArquivo = [&](const std::string& a) { aberto = a; };
  pagina.btnExportarExcelClick();
  ASSERT_EQ(empresa.prompt.PedidosArquivo.size(), 1u);
  const TPedidoArquivo& pedido = empresa.prompt.PedidosArquivo[0];
  EXPECT_TRUE(pedido.Salvar);
  EXPECT_TRUE(pedido.ConfirmaSobrescrever);
  EXPECT_EQ(pedido.NomeArquivo, "Pendências do eSocial");
  const fs::path gravado = arquivo.string() + ".xlsx";
  EXPECT_EQ(aberto, gravado.string());
  ASSERT_TRUE(fs::exists(gravado));
  EXPECT_FALSE(fs::exists(gravado.string() + ".parcial"));

  const TGradeExportacao grade = pagina.GradeParaExportar();
  const std::string lido = LePlanilha(gravado, empresa.Raiz());
  EXPECT_EQ(lido, Esperado(grade));
  EXPECT_EQ(lido.substr(0, lido.find('\n')),
            "eSocial Enviado\tEnviar\tRegistro\tDescrição\tDescrição do Tipo");
  EXPECT_NE(lido.find("Etapa: 1ª etapa Tabelas\n"), std::string::npos);
  EXPECT_NE(lido.find("Tipo de Evento: S-2206\n"), std::string::npos);
  EXPECT_NE(lido.find("\tTRUE\t"), std::string::npos);  // the ticked row
}

TEST(ExportaPendencias, FalhaNaGravacaoAvisaENaoDeixaArquivo) {
  kvtest::TEmpresaTeste empresa("--employees 2");
  empresa.Abre();
  TListaPendencias pagina{empresa.inicio().Etapas()};
  pagina.exibirPendencias();
  const fs::path pasta = empresa.Raiz() / "nao-existe";
  empresa.prompt.Arquivos.push_back((pasta / "lista.xlsx").string());
  pagina.btnExportarExcelClick();
  EXPECT_EQ(empresa.prompt.Mensagens.back(),
            "Algum erro ocorreu na geração da planilha, contate o suporte.");
  EXPECT_FALSE(fs::exists(pasta));
  // The user cancelling the dialog writes nothing and says nothing.
  const size_t mensagens = empresa.prompt.Mensagens.size();
  empresa.prompt.Arquivos.push_back("");
  pagina.btnExportarExcelClick();
  EXPECT_EQ(empresa.prompt.Mensagens.size(), mensagens);
}

}  // namespace
