#pragma once
// Helpers of the remuneration and payment builder tests: the staging query
// of one worker opened as the dispatcher opens it, and edits of staging rows
// (the staging tables have no dataset of the data module).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/core/catalogo_dados.h"
#include "app/core/chave_registro.h"
#include "app/core/dm_esocial.h"
#include "app/window/frm_esocial.h"
#include "tests/app/builders/construtor_teste.h"

namespace kvtest {

// The data module's S-1200 (`ES1200`) or S-1210 (`ES1210`) query on a CPF's
// rows of the month, as the month's walk reads them, opened on its first
// row; false when it is empty.
inline bool AbreTrabalhador(TDMeSocial& dm, bool remuneracao, const std::string& cpf,
                            int indApur = 1, const std::string& periodo = "2019-03") {
  xbase::TQuery& q = remuneracao ? dm.ADSq_ES1200() : dm.ADSq_ES1210();
  q.Close();
  q.SetSQL(DefConsulta(remuneracao ? "ADSq_ES1200CPF" : "ADSq_ES1210CPF").sql);
  q.ParamByName("xPeriodo") = periodo;
  q.ParamByName("xIndApur") = indApur;
  q.ParamByName("xCPF") = cpf;
  q.Open();
  return !q.IsEmpty();
}

// The CPF of an employee or of a worker without bond.
inline std::string CpfDe(TDMeSocial& dm, bool empregado, const std::string& codigo) {
  xbase::TTable& t = empregado ? dm.adst_FUNCIONARIOS() : dm.adst_FOCADAUT();
  EXPECT_TRUE(t.Locate({empregado ? "CODIGO_FUN" : "CODCAD_AUT"}, {xbase::TValue(codigo)}))
      << codigo;
  return TrimText(t.FieldByName(empregado ? "CPF_FUN" : "CPF_AUT").AsString());
}

// The key of a worker's remuneration (S-1200) or payments (S-1210) of a
// month by the worker's CPF, as the month's walk yields it (an employee's
// with its type; a worker without bond's takes the type of its rows).
inline TChaveRegistro ChaveTrabalhador(TDMeSocial& dm, bool remuneracao, bool empregado,
                                       const std::string& codigo, int indApur = 1,
                                       const std::string& periodo = "2019-03") {
  return {.tipo = remuneracao ? TConstrutor::S1200 : TConstrutor::S1210,
          .codigo = codigo,
          .tipoTrabalhador = empregado ? "F" : "",
          .periodo = periodo,
          .indApuracao = std::to_string(indApur),
          .cpf = CpfDe(dm, empregado, codigo)};
}

// Sets columns of every row of a company table whose `chave` equals `valor`.
inline void AlteraLinhas(TDMeSocial& dm, const char* tabela, const char* chave,
                         const xbase::TValue& valor, const TColunas& valores) {
  xbase::TTable t(dm.adsceSocial_EMPRESA(), tabela);
  t.Open();
  int alteradas = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    if (TrimText(t.FieldByName(chave).AsString()) != TrimText(valor.AsString())) continue;
    t.Edit();
    for (const auto& [campo, novo] : valores) t.FieldByName(campo).SetValue(novo);
    t.Post();
    ++alteradas;
  }
  EXPECT_GT(alteradas, 0) << tabela << " " << valor.AsString();
}

// The last five digits of an event Id: its sequence.
inline std::string SequenciaDoId(const std::string& id) {
  return id.size() < 5 ? id : id.substr(id.size() - 5);
}

}  // namespace kvtest
