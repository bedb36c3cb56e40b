// The movement critique of the registers' records: the employer, the
// establishments, the payroll items, the lotações, the jobs, the schedules
// and the processes (S-1000 to S-1070).

#include "app/stages/critica_movimento.h"

#include <optional>
#include <string>

#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/stages/registro_critica.h"

using namespace critica;

// Every line goes into linhas_, the mode's lista_validacoes. Blank required fields are reported
// first, then the rules between fields. A blank tpinsc is not "2", so the CNPJ-side rules below
// also apply to it. For example, a record with tpinsc, natjurid, indconstr and indented all blank
// gets the "não preenchido" line for tpinsc plus the natureza, construtora and entidade educativa
// lines.
void TCriticaMovimento::CriticaS1000(int64_t registro) {
  auto r = LeInteiro(dm_, linhas_, "S-1000", "ES_1000", registro);
  // An empty result means the key matched no record, and no line is added.
  if (!r) return;
  r->SeVazio("tpinsc", ". Tipo de inscrição não preenchido\r");
  r->SeVazio("nrinsc", ". Número de inscrição não preenchido\r");
  r->SeVazio("inivalid", ". Início da validade do eSocial não preenchido\r");
  r->SeVazio("nmrazao", ". Razão Social não preenchida\r");
  r->SeVazio("classtrib", ". Classificação Tributária não preenchida\r");
  // Each field is read once as text and compared as text. So "6" and "06" are different values in
  // every test below.
  const std::string tpinsc = r->Texto("tpinsc"), classtrib = r->Texto("classtrib"),
                    natjurid = r->Texto("natjurid"), indcoop = r->Texto("indcoop");
  if (Um(classtrib, {"21", "22"}) && tpinsc != "2")
    r->Linha(
        ". Para classificação tributária 21 ou 22 a inscrição do empregador deve ser CPF (tipo de "
        "inscrição 2)\r");
  // The non-empty test keeps a blank classtrib, already reported above, from also asking for a
  // CNPJ.
  if (!classtrib.empty() && !Um(classtrib, {"21", "22"}) && tpinsc != "1")
    r->Linha(
        ". Para classificação tributária diferente de 21 e 22 a inscrição do empregador deve ser "
        "CNPJ (tipo de inscrição 1)\r");
  // This applies to any tpinsc other than "2", blank included. It is the counterpart of the CPF
  // rule further down, which refuses a natjurid when tpinsc is "2".
  if (tpinsc != "2" && natjurid.empty()) r->Linha(". Natureza Jurídica não preenchida\r");
  // rfind('1', 0) is 0 only when natjurid starts with '1'. An empty natjurid therefore also fails
  // here: with classtrib "85" and a blank natjurid, this line and the one above both come out.
  if (tpinsc != "2" && classtrib == "85" && natjurid.rfind('1', 0) != 0)
    r->Linha(". Natureza Jurídica deve iniciar por 1 quando classificação tributária for 85\r");
  // The line needs natjurid exactly "2143" and an indcoop that is neither "0" nor "2". For
  // example, indcoop "1" qualifies; "0", "2" and every other natjurid never do.
  if (tpinsc != "2" && indcoop != "0" && natjurid == "2143" && Um(classtrib, {"06", "07"}) &&
      indcoop != "2")
    r->Linha(
        ". Para classificação tributária (06, 07) o indicativo de cooperativa deve ser 0 ou 2.\r");
  // This is required only on the non-CPF side, like the next check.
  if (tpinsc != "2" && r->Vazio("indconstr"))
    r->Linha(". Indicativo de construtora obrigatório para CNPJ.\r");
  if (tpinsc != "2" && r->Vazio("indented"))
    r->Linha(". Indicativo de entidade educativa deve ser preenchido para CNPJ.\r");
  if (tpinsc == "2" && !natjurid.empty())
    r->Linha(". Natureza Jurídica não deve ser informada para tipo de inscrição CPF\r");
  // The test is only against the text "1". Any other value of INDDESFOL, blank included, passes.
  if (r->Texto("INDDESFOL") == "1" && !Um(classtrib, {"02", "03", "99"}))
    r->Linha(
        ". Indicativo de desoneração da folha pode ser igual a 1 apenas se a classificação "
        "tributária for 02, 03 ou 99..\r");
  r->SeVazio("indopregp", ". Indicativo de ponto eletrônico não preenchido.\r");
  r->SeVazio("indett", ". Indicativo de empresa de trabalho temporário não preenchido.\r");
  r->SeVazio("nmctt", ". Nome do contato da empresa não preenchido.\r");
  r->SeVazio("cpfctt", ". CPF do contato da empresa não preenchido.\r");
  // One line covers both phones, and either one being filled is enough to silence it.
  if (r->Vazio("fonecel") && r->Vazio("fonefixo"))
    r->Linha(". Telefone fixo/celular do contato da empresa não preenchido.\r");
  r->SeVazio("indsitpj", ". indicativo da situação PJ  não preenchido.\r");
  r->SeVazio("indsitpf", ". indicativo da situação PF  não preenchido.\r");
}

// The establishment record is read by its integer key from ES_1005.
void TCriticaMovimento::CriticaS1005(int64_t registro) {
  auto r = LeInteiro(dm_, linhas_, "S-1005", "ES_1005", registro);
  if (!r) return;
  r->SeVazio("tpinsc", ". Tipo de inscrição não preenchido\r");
  r->SeVazio("nrinsc", ". Número de inscrição não preenchido\r");
  r->SeVazio("cnaeprep", ". CNAE não preenchido\r");
  r->SeVazio("aliqrat", ". Alíquota RAT não preenchido\r");
  const std::string tpinsc = r->Texto("tpinsc");
  // FAP is required exactly when tpinsc is "1" and refused otherwise. A blank tpinsc with a filled
  // fap gets the "pessoa física" line.
  if (tpinsc != "1" && !r->Vazio("fap")) r->Linha(". Não preencher FAP para pessoa física\r");
  if (tpinsc == "1" && r->Vazio("fap")) r->Linha(". FAP não preenchido\r");
  if (r->Vazio("regpt")) {
    r->Linha(". Opção de registro de ponto não preenchido\r");
  } else {
    // regpt must read as an integer from 0 to 6. For example, "7" fails the range test, and a
    // value that does not read as an integer fails the first test; both give the same line.
    const auto regpt = r->Inteiro("regpt");
    if (!regpt || *regpt < 0 || *regpt > 6)
      r->Linha(". Opção de registro de ponto deve ser 0, 1, 2, 3, 4, 5 ou 6 \r");
  }
  // The same text is used for a blank and for an out-of-range apr_cont.
  const std::string aprendiz = ". Indicativo de contratação de aprendiz não preenhido\r";
  if (r->Vazio("apr_cont")) {
    r->Linha(aprendiz);
    // Returning here means a blank apr_cont skips the apr_nrproc and contented checks entirely.
    return;
  }
  const auto aprCont = r->Inteiro("apr_cont");
  // A non-blank but out-of-range value, such as "5", is reported and the method goes on to the
  // next test.
  if (!aprCont || *aprCont < 0 || *aprCont > 2) r->Linha(aprendiz);
  const std::string aprTexto = r->Texto("apr_cont");
  if (!Um(aprTexto, {"1", "2"})) return;
  // A judicial process number is demanded only for apr_cont "1".
  if (aprTexto == "1" && r->Vazio("apr_nrproc"))
    r->Linha(
        ". Para Indicativo de contratação de aprendiz igual a 1 deve serinformado um processo "
        "judicial\r");
  // This check is reached only when apr_cont passes the test just above.
  r->SeVazio("contented", ". Informar se estabelecimento realizar contratação de aprendiz. \r");
}

// Payroll items are read from EVENTOS by a text key, and each listed column is checked only for
// being blank.
void TCriticaMovimento::CriticaS1010(const std::string& registro) {
  auto r = LeTexto(dm_, linhas_, "S-1010", "EVENTOS", registro);
  if (!r) return;
  ChecaVazios(
      *r,
      {{"codigo_eve", ". Código da rubrica não preenchido\r"},
       {"cd_esocial", ". Campo cd_esocial, identificador da rubrica na empresa não preenchido\r"},
       {"natrubr", ". Natureza da rubrica não preenchido\r"},
       {"desc_eve", ". Descrição da rubrica não preenchida\r"},
       {"tprubr", ". Tipo da rubrica não preenchido\r"},
       {"codinccp", ". Código de incidência tributária da rubrica não preenchido\r"},
       {"codincirrf", ". Código de incidência tributária da rubrica para o IRRF não preenchido\r"},
       {"codincfgts", ". Código de incidência tributária da rubrica para o FGTS não preenchido\r"},
       {"codincsind",
        ". Código de incidência tributária da rubrica para a Contribuição Sindical laboral não "
        "preenchido\r"}});
}

// The lotação record is read by its integer key from ES_1020.
void TCriticaMovimento::CriticaS1020(int64_t registro) {
  auto r = LeInteiro(dm_, linhas_, "S-1020", "ES_1020", registro);
  if (!r) return;
  r->SeVazio("tpinsc", ". Tipo de inscrição não preenchido\r");
  r->SeVazio("nrinsc", ". Número de inscrição não preenchido\r");
  r->SeVazio("cd_esocial", ". Código da Lotação não preenchido\r");
  r->SeVazio("tp_lota", ". Tipo de lotação não preenchido\r");
  const std::string tpLota = r->Texto("tp_lota");
  if (Um(tpLota, {"01", "10", "21", "24", "90", "91"}) && !r->Vazio("tpinsc"))
    r->Linha(
        ". Tipo de inscrição da lotação não deve ser preenchido caso tipo de lotação seja 01, 10, "
        "21, 24, 90 ou 91\r");
  // A filled tp_lota with a blank nrinsc adds this line on top of the generic "não preenchido"
  // line above, so that record gets two lines about nrinsc.
  if (!tpLota.empty() && r->Vazio("nrinsc"))
    r->Linha(". Número de inscrição ao qual pertence a lotação não preenchido\r");
  r->SeVazio("FPAS", ". FPAS não preenchido\r");
  r->SeVazio("cdterc", ". Código de terceiros não preenchido\r");
}

// Jobs are read from FUNCAO by a text key.
void TCriticaMovimento::CriticaS1030(const std::string& registro) {
  auto r = LeTexto(dm_, linhas_, "S-1030", "FUNCAO", registro);
  if (!r) return;
  ChecaVazios(*r, {{"cod_func", ". Código da função não preenchido\r"},
                   {"desc_func", ". Nome do cargo não preenchido\r"},
                   {"cbo_func", ". Código CBO do cargo não preenchido\r"}});
}

// Schedules are read from FOTABESC by a text key. Only the first entry and exit pair, ent_01 and
// sai_01, is required.
void TCriticaMovimento::CriticaS1050(const std::string& registro) {
  auto r = LeTexto(dm_, linhas_, "S-1050", "FOTABESC", registro);
  if (!r) return;
  ChecaVazios(*r, {{"cd_esocial",
                    ". Código atribuído pela empresa para o horário contratual não preenchido\r"},
                   {"ent_01", ". Entrada não preenchida\r"},
                   {"sai_01", ". Saída não preenchida\r"},
                   {"durjornada", ". Duração da Jornada não preenchida\r"},
                   {"perhorflex", ". Horário flexivel não preenchida\r"}});
}

// Processes are read from ES_PROCJ by an integer key. Only presence is checked, with no rule
// between fields.
void TCriticaMovimento::CriticaS1070(int64_t registro) {
  auto r = LeInteiro(dm_, linhas_, "S-1070", "ES_PROCJ", registro);
  if (!r) return;
  ChecaVazios(*r, {{"tpproc", ". Tipo de processo não preenchido\r"},
                   {"nrproc", ". Número de processo não preenchido\r"},
                   {"indmatpro", ". Indicativo da matéra do processo não preenchido\r"}});
}
