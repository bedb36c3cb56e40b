#pragma once
// Helpers of the builder tests: history rows, stand-in builders and the
// send row of the last built event.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/builders/apoio_construcao.h"
#include "app/run/rodada_em_curso.h"
#include "app/window/frm_esocial.h"
#include "esocial/events/eventos.h"
#include "foundation/util/text_utils.h"
#include "tests/support/esocial_component.h"
#include "tests/support/texto.h"
#include "tests/support/xmlsec_verify.h"
#include "tests/support/xsd_check.h"

namespace kvtest {

// Appends an ES_HIST row (the next COD_REG) for a record.
inline int AcrescentaHistorico(TDMeSocial& dm, int tipoReg, const std::string& registro,
                               const std::string& recibo, int opcao = 1,
                               const std::string& perapur = "2019-03") {
  xbase::TTable& h = dm.adst_ES_HIST();
  const int cod = static_cast<int>(h.RecordCount()) + 1;
  h.Append();
  h.FieldByName("COD_REG").SetAsInteger(cod);
  h.FieldByName("EVENTO").SetAsString("S-xxxx");
  h.FieldByName("TIPO_REG").SetAsInteger(tipoReg);
  h.FieldByName("REGISTRO").SetAsString(registro);
  h.FieldByName("OPCAO").SetAsInteger(opcao);
  h.FieldByName("PERAPUR").SetAsString(perapur);
  h.FieldByName("NR_RECIBO").SetAsString(recibo);
  h.Post();
  return cod;
}

// The builders' support over the core's context in a run of its own over
// the controls as they stand (as the dispatcher lends it to a builder in a
// run), building the event `evento` of the record `descricao` (the
// validation lines' header); the run ends with the object:
//
//   auto ap = kvtest::Apoio(frm);  // TApoioConstrucao
class TApoioEmRodada : private TRodadaEmCurso, public TApoioConstrucao {
 public:
  TApoioEmRodada(TfrmeSocial& frm, const std::string& evento, const std::string& descricao)
      : TRodadaEmCurso(frm, frm.EntradaDaJanela()), TApoioConstrucao(TRodadaEmCurso::Contexto()) {
    TRodadaEmCurso::Estado().sEvento_Codigo = evento;
    TRodadaEmCurso::Estado().sEvento_Descricao = descricao;
  }
};
inline TApoioEmRodada Apoio(TfrmeSocial& frm, const std::string& evento = {},
                            const std::string& descricao = {}) {
  return TApoioEmRodada(frm, evento, descricao);
}

// A stand-in builder that records its calls (the code of the key it is
// given) and appends a send row as a builder would.
struct TConstrutorFalso {
  std::vector<std::string> chamadas;
  std::vector<TChaveRegistro> chaves;
  TFuncaoConstrutor Funcao(const std::string& evento, int tipoReg) {
    return [this, evento, tipoReg](TContextoConstrucao& c, const TChaveRegistro& chave) {
      const std::string registro = chave.codigo;
      chamadas.push_back(registro);
      chaves.push_back(chave);
      c.RegistraEventoLote(TApoioConstrucao(c).BuscaModoLancamento(), tipoReg, "Falso", evento,
                           registro);
    };
  }
};

// The core's component set up to sign with the test certificate and to
// validate against the official XSDs, in the layout the program uses.
inline void PreparaAssinatura(TfrmeSocial& frm) {
  ConfigureTestComponent(frm.VrexeSocial1(), TVersaoeSocial::ve02_04_02);
}

// The XSD errors of a generated event ("" when valid), checked apart from
// the program's own validator.
inline std::string ErrosXsd(const std::string& xml, const std::string& esquema) {
  return XsdErrors(xml, SchemasDir() / (esquema + "-v02_04_02.xsd"));
}

// `xml` itself, after checking that it is valid against `esquema` and that
// its signature verifies with xmlsec1.
inline std::string Valido(const std::string& xml, const char* esquema) {
  EXPECT_EQ(ErrosXsd(xml, esquema), "") << xml;
  EXPECT_TRUE(XmlsecVerify(xml).ok) << esquema;
  return xml;
}

// A send row as the builder of an event leaves it.
struct TEnvioEsperado {
  std::string evento;
  int tipoReg;
  std::string tipo;
  std::string registro;
};

// The run's send table holds these rows, in the order the events were built.
inline void ConfereEnvio(const TTabelaEnvio& envio, const std::vector<TEnvioEsperado>& esperadas) {
  const auto& linhas = envio.Linhas();
  ASSERT_EQ(linhas.size(), esperadas.size());
  for (size_t i = 0; i < linhas.size(); ++i) {
    EXPECT_EQ(linhas[i].EVENTO, esperadas[i].evento) << i;
    EXPECT_EQ(linhas[i].TIPO_REG, esperadas[i].tipoReg) << i;
    EXPECT_EQ(linhas[i].TIPO, esperadas[i].tipo) << i;
    EXPECT_EQ(linhas[i].REGISTRO, esperadas[i].registro) << i;
  }
}

// Columns of a row and the values a test puts in them.
using TColunas = std::vector<std::pair<const char*, xbase::TValue>>;

// Sets columns of the current row of a table; with none the row is left as it is.
inline void Altera(xbase::TTable& t, const TColunas& valores) {
  if (valores.empty()) return;
  t.Edit();
  for (const auto& [campo, valor] : valores) t.FieldByName(campo).SetValue(valor);
  t.Post();
}

// Puts the employee table on the employee and closes the employee query: the
// builder opens it again on that row and reads the row as it is now (as a
// shortcut leaves them).
inline void PoeFuncionario(TDMeSocial& dm, const std::string& codigo) {
  dm.adsq_FUNCIONARIOS().Close();
  ASSERT_TRUE(dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)})) << codigo;
}

// Sets columns of the employee's row, for the builder to read.
inline void AlteraFuncionario(TDMeSocial& dm, const std::string& codigo, const TColunas& colunas) {
  ASSERT_NO_FATAL_FAILURE(PoeFuncionario(dm, codigo));
  Altera(dm.adst_FUNCIONARIOS(), colunas);
}

}  // namespace kvtest
