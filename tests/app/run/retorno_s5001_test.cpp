// The S-5001 of an answered event: shown on the query page and stored once in
// ES_HINFB (bases) and ES_HINFC (contributions) under the event's history row,
// read back with python3-dbf.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/run/retorno_consulta.h"
#include "app/run/rodada_em_curso.h"
#include "esocial/service/s5001.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/sample_install.h"

namespace {

// A worker's bases in two lotações of the same category and type, a zero
// 13th-salary base, and two contributions, one with a difference.
const char* kS5001 =
    R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtBasesTrab/v02_04_02">
  <evtBasesTrab Id="ID1112223330000002019041510203000001">
    <ideEvento><nrRecArqBase>1.2.0000000000000000007</nrRecArqBase><indApuracao>1</indApuracao><perApur>2019-03</perApur></ideEvento>
    <ideEmpregador><tpInsc>1</tpInsc><nrInsc>11222333</nrInsc></ideEmpregador>
    <ideTrabalhador><cpfTrab>52998224725</cpfTrab></ideTrabalhador>
    <infoCpCalc><tpCR>108201</tpCR><vrCpSeg>264.04</vrCpSeg><vrDescSeg>264.04</vrDescSeg></infoCpCalc>
    <infoCpCalc><tpCR>108202</tpCR><vrCpSeg>23.10</vrCpSeg><vrDescSeg>21.00</vrDescSeg></infoCpCalc>
    <infoCp>
      <ideEstabLot><tpInsc>1</tpInsc><nrInsc>11222333000181</nrInsc><codLotacao>LOT001</codLotacao>
        <infoCategIncid><matricula>000123</matricula><codCateg>101</codCateg>
          <infoBaseCS><ind13>0</ind13><tpValor>11</tpValor><valor>3300.50</valor></infoBaseCS>
          <infoBaseCS><ind13>1</ind13><tpValor>11</tpValor><valor>0.00001</valor></infoBaseCS>
        </infoCategIncid>
      </ideEstabLot>
      <ideEstabLot><tpInsc>1</tpInsc><nrInsc>11222333000262</nrInsc><codLotacao>LOT002</codLotacao>
        <infoCategIncid><codCateg>101</codCateg>
          <infoBaseCS><ind13>0</ind13><tpValor>11</tpValor><valor>1000.00</valor></infoBaseCS>
        </infoCategIncid>
      </ideEstabLot>
    </infoCp>
  </evtBasesTrab>
</eSocial>)";

int Contem(const TLinhas& linhas, const std::string& trecho) {
  return static_cast<int>(std::count_if(linhas.begin(), linhas.end(), [&](const std::string& l) {
    return l.find(trecho) != std::string::npos;
  }));
}

// The table's rows as python3-dbf reads them, sorted; a file without the
// extension is read through a copy that has it.
std::vector<std::string> Linhas(const std::filesystem::path& dbf) {
  std::filesystem::path arquivo = dbf;
  if (dbf.extension().empty()) {
    arquivo = dbf.parent_path() / (dbf.filename().string() + "-copia.dbf");
    std::filesystem::copy_file(dbf, arquivo, std::filesystem::copy_options::overwrite_existing);
  }
  std::vector<std::string> linhas = kvtest::PythonDbfRows(arquivo);
  std::sort(linhas.begin(), linhas.end());
  return linhas;
}

TEST(RetornoS5001, GuardadoUmaVezPorLotacaoBaseZeroGuardadaSemAparecer) {
  if (!kvtest::HavePythonDbf()) {
    if (kvtest::UnderCi()) FAIL() << "python3-dbf ausente";
    GTEST_SKIP() << "python3-dbf ausente";
  }
  kvtest::TEmpresaTeste e("--employees 1");
  e.Abre();
  TfrmeSocial& frm = e.frm();
  // Two events of one lot: the totalizer belongs to the second one's row.
  TTabelaEnvio envio;
  envio.IncluirRegistro_Vt_Envio(1, 51, "Funcionário", "S-2200", "00001", "2019-03");
  envio.IncluirRegistro_Vt_Envio(1, 52, "Remuneração", "S-1200", "00002", "2019-03");
  ASSERT_TRUE(e.historico().VT_Atualiza_Protocolo(envio, "201", "15/04/2019", " 10:20:35",
                                                  "1.2.201904.0000000000000000001", "1", "ok"));
  TS5001 s5001;
  s5001.SetXml(kS5001);
  ASSERT_TRUE(s5001.EvtBasesTrab().MsgErro.empty()) << s5001.EvtBasesTrab().MsgErro;

  TEstadoConsulta consulta;
  consulta.codRegRetorno = 2;
  e.dm().adst_ES_HIST().First();  // the history stands elsewhere
  TRetornoConsulta(frm, consulta).MostraS5001(s5001);
  TRetornoConsulta(frm, consulta).MostraS5001(s5001);  // the same answer again

  const TLinhas& retorno = frm.mConsultaRetorno.Lines;
  EXPECT_EQ(Contem(retorno, "Valor: 3.300,50"), 2);
  EXPECT_EQ(Contem(retorno, "Valor: 1.000,00"), 2);
  EXPECT_EQ(Contem(retorno, " 13º"), 0);  // the zero base is not shown
  EXPECT_EQ(Contem(retorno, "->Diferença"), 2);
  EXPECT_EQ(Contem(retorno, "  CPF         : 52998224725         Mês : 2019-03  Reg:2"), 4);
  EXPECT_EQ(Contem(frm.mmoStatus.Lines, "   TpInsc    :CNPJ"), 4);
  EXPECT_TRUE(e.prompt.Mensagens.empty());

  const auto empresa = e.Empresa();
  EXPECT_EQ(Linhas(empresa / "ES_HINFB.DBF"),
            (std::vector<std::string>{"2|5001|52|00002|LOT001|1|101|11|0.0",
                                      "2|5001|52|00002|LOT001||101|11|3300.5",
                                      "2|5001|52|00002|LOT002||101|11|1000.0"}));
  EXPECT_EQ(Linhas(empresa / "ES_HINFC"),
            (std::vector<std::string>{"2|5001|52|00002|108201|264.04|264.04",
                                      "2|5001|52|00002|108202|23.1|21.0"}));

  // An event without a history row of its own stores nothing.
  consulta.codRegRetorno = 0;
  TRetornoConsulta(frm, consulta).MostraS5001(s5001);
  EXPECT_EQ(Linhas(empresa / "ES_HINFB.DBF").size(), 3u);
}

}  // namespace
