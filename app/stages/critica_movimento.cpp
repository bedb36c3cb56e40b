// The movement critique: every ticked pending record is read with one small
// query and each missing or inconsistent field becomes one line of
// lista_validacoes; the lines are then shown grouped by event type in the
// report relCriticaMovimento.
//
// A field whose column the table lacks reads as empty (the value is missing
// for the critique's purpose), and a field that should hold a number but
// does not gets the field's own line: neither ends the run.

#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/stages/critica_movimento.h"

#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/reports/relatorios_movimento.h"
#include "app/stages/consulta_pendencias.h"
#include "app/window/modo_janela.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// The first row of a critique's record query, read field by field. The
// query finds the row (its key bound); the fields are read from the table
// itself, where a blank number is told from a zero.
class TRegistroCritica {
 public:
  // Opens the table itself, read-only, on the connection where it lives, and moves to the record
  // number the query found. A number that no longer exists raises, which ends the whole critique
  // in CriticaMovimento's handler. The prefix gives every line the form "S-1000: Registro: 12"
  // followed by its problem text.
  TRegistroCritica(TDMeSocial& dm, TLinhas& linhas, const std::string& codigo,
                   const std::string& chave, const std::string& tabela, uint32_t recno)
      : linhas_(linhas),
        prefixo_(codigo + ": Registro: " + chave),
        t_(dm.ConexaoDaTabela(tabela), tabela, LeituraApenas()) {
    t_.Open();
    if (!t_.GoTo(recno)) throw std::runtime_error("Registro não encontrado em " + tabela);
  }

  // The field's text, trailing blanks removed; "" for a blank field and for
  // a column the table does not have.
  std::string Texto(const std::string& campo) {
    // A missing column (index -1) reads as empty, so a check of it adds its "not filled" line
    // instead of failing.
    const int i = Indice(campo);
    if (i < 0 || t_.Fields(i).IsEmpty()) return {};
    return TrimText(t_.Fields(i).AsString());
  }
  bool Vazio(const std::string& campo) { return Texto(campo).empty(); }
  // The field's integer value; nullopt when it is not a whole number.
  std::optional<long long> Inteiro(const std::string& campo) {
    const std::string t = Texto(campo);
    long long valor = 0;
    const char* fim = t.data() + t.size();
    auto [p, erro] = std::from_chars(t.data(), fim, valor);
    // The whole text must be a number: "12a" stops early and gives nullopt, a value past long long
    // gives an error, and "-3" parses as -3.
    if (t.empty() || erro != std::errc() || p != fim) return std::nullopt;
    return valor;
  }
  // Adds the record's line with a problem text.
  void Linha(const std::string& problema) { linhas_.Add(prefixo_ + problema); }
  // The line when the field is empty.
  void SeVazio(const std::string& campo, const std::string& problema) {
    if (Vazio(campo)) Linha(problema);
  }

 private:
  static xbase::TTableOptions LeituraApenas() {
    xbase::TTableOptions o;
    o.readOnly = true;
    return o;
  }
  // A linear, case-insensitive search over the table's field definitions, so "FPAS", "fpas" and
  // "INDDESFOL" find their columns whatever case the checks use. The first match wins.
  int Indice(const std::string& campo) const {
    const std::string procurado = Maiusculas(campo);
    const auto& defs = t_.FieldDefs();
    for (size_t i = 0; i < defs.size(); ++i)
      if (Maiusculas(defs[i].name) == procurado) return static_cast<int>(i);
    return -1;
  }

  // The caller's line list (the window mode's lista_validacoes); it must outlive this reader.
  TLinhas& linhas_;
  std::string prefixo_;
  xbase::TTable t_;
};

// Exact text comparison: "6" does not match "06".
bool Um(const std::string& texto, std::initializer_list<const char*> valores) {
  for (const char* v : valores)
    if (texto == v) return true;
  return false;
}

// Each query: the catalogue's query of one record of the table, its key
// bound; null when the record does not exist.
std::unique_ptr<TRegistroCritica> Le(TDMeSocial& dm, TLinhas& linhas, const std::string& codigo,
                                     const std::string& tabela, const xbase::TValue& chave,
                                     const std::string& chaveTexto) {
  // Two steps: the catalogue's query for the table finds the row by its bound key and gives its
  // KV_RECNO. The reader then opens the query's own table at that record number.
  const TDefConsulta consulta = ConsultaDaCritica(tabela);
  auto q = dm.NovaConsulta(consulta.tabela, consulta.sql);
  q->ParamByName("registro") = chave;
  q->Open();
  // A ticked row whose record no longer matches gives no reader and therefore no lines.
  if (q->IsEmpty()) return nullptr;
  const auto recno = static_cast<uint32_t>(q->FieldByName("KV_RECNO").AsInteger());
  return std::make_unique<TRegistroCritica>(dm, linhas, codigo, chaveTexto, consulta.tabela, recno);
}

std::unique_ptr<TRegistroCritica> LeInteiro(TDMeSocial& dm, TLinhas& linhas,
                                            const std::string& codigo, const std::string& tabela,
                                            int64_t chave) {
  // The integer key is bound as a number and also written in decimal into the lines' prefix.
  return Le(dm, linhas, codigo, tabela, xbase::TValue(chave), std::to_string(chave));
}

std::unique_ptr<TRegistroCritica> LeTexto(TDMeSocial& dm, TLinhas& linhas,
                                          const std::string& codigo, const std::string& tabela,
                                          const std::string& chave) {
  // A text key is bound and shown exactly as given.
  return Le(dm, linhas, codigo, tabela, xbase::TValue(chave), chave);
}

// The problem text of each field checked only for being empty, in order.
using TListaVazios = std::initializer_list<std::pair<const char*, const char*>>;

// Checks run in list order, so a record's lines in the report follow that order.
void ChecaVazios(TRegistroCritica& r, TListaVazios campos) {
  for (const auto& [campo, problema] : campos) r.SeVazio(campo, problema);
}

}  // namespace

// Besides the blank checks, the rules below treat tpinsc "2" as a CPF inscription. Any other
// value, blank included, counts as a CNPJ inscription for the nature and indicator checks.
void TCriticaMovimento::CriticaS1000(int64_t registro) {
  auto r = LeInteiro(dm_, linhas_, "S-1000", "ES_1000", registro);
  if (!r) return;
  r->SeVazio("tpinsc", ". Tipo de inscrição não preenchido\r");
  r->SeVazio("nrinsc", ". Número de inscrição não preenchido\r");
  r->SeVazio("inivalid", ". Início da validade do eSocial não preenchido\r");
  r->SeVazio("nmrazao", ". Razão Social não preenchida\r");
  r->SeVazio("classtrib", ". Classificação Tributária não preenchida\r");
  const std::string tpinsc = r->Texto("tpinsc"), classtrib = r->Texto("classtrib"),
                    natjurid = r->Texto("natjurid"), indcoop = r->Texto("indcoop");
  // classtrib 21 or 22 needs tpinsc 2, and any other filled classtrib needs tpinsc 1. A blank
  // classtrib triggers neither, having its own line above. E.g. classtrib "85" with tpinsc "2"
  // gets the CNPJ line.
  if (Um(classtrib, {"21", "22"}) && tpinsc != "2")
    r->Linha(
        ". Para classificação tributária 21 ou 22 a inscrição do empregador deve ser CPF (tipo de "
        "inscrição 2)\r");
  if (!classtrib.empty() && !Um(classtrib, {"21", "22"}) && tpinsc != "1")
    r->Linha(
        ". Para classificação tributária diferente de 21 e 22 a inscrição do empregador deve ser "
        "CNPJ (tipo de inscrição 1)\r");
  if (tpinsc != "2" && natjurid.empty()) r->Linha(". Natureza Jurídica não preenchida\r");
  // rfind('1', 0) tests for a leading '1'. A blank natjurid fails it too, so with classtrib 85 it
  // gets this line as well as the one above.
  if (tpinsc != "2" && classtrib == "85" && natjurid.rfind('1', 0) != 0)
    r->Linha(". Natureza Jurídica deve iniciar por 1 quando classificação tributária for 85\r");
  // Fires only for natjurid 2143 with classtrib 06 or 07 and an indcoop other than 0 and 2, e.g.
  // indcoop "1" or blank.
  if (tpinsc != "2" && indcoop != "0" && natjurid == "2143" && Um(classtrib, {"06", "07"}) &&
      indcoop != "2")
    r->Linha(
        ". Para classificação tributária (06, 07) o indicativo de cooperativa deve ser 0 ou 2.\r");
  if (tpinsc != "2" && r->Vazio("indconstr"))
    r->Linha(". Indicativo de construtora obrigatório para CNPJ.\r");
  if (tpinsc != "2" && r->Vazio("indented"))
    r->Linha(". Indicativo de entidade educativa deve ser preenchido para CNPJ.\r");
  if (tpinsc == "2" && !natjurid.empty())
    r->Linha(". Natureza Jurídica não deve ser informada para tipo de inscrição CPF\r");
  if (r->Texto("INDDESFOL") == "1" && !Um(classtrib, {"02", "03", "99"}))
    r->Linha(
        ". Indicativo de desoneração da folha pode ser igual a 1 apenas se a classificação "
        "tributária for 02, 03 ou 99..\r");
  r->SeVazio("indopregp", ". Indicativo de ponto eletrônico não preenchido.\r");
  r->SeVazio("indett", ". Indicativo de empresa de trabalho temporário não preenchido.\r");
  r->SeVazio("nmctt", ". Nome do contato da empresa não preenchido.\r");
  r->SeVazio("cpfctt", ". CPF do contato da empresa não preenchido.\r");
  // One line covers both phones: either number filled is enough.
  if (r->Vazio("fonecel") && r->Vazio("fonefixo"))
    r->Linha(". Telefone fixo/celular do contato da empresa não preenchido.\r");
  r->SeVazio("indsitpj", ". indicativo da situação PJ  não preenchido.\r");
  r->SeVazio("indsitpf", ". indicativo da situação PF  não preenchido.\r");
}

void TCriticaMovimento::CriticaS1005(int64_t registro) {
  auto r = LeInteiro(dm_, linhas_, "S-1005", "ES_1005", registro);
  if (!r) return;
  r->SeVazio("tpinsc", ". Tipo de inscrição não preenchido\r");
  r->SeVazio("nrinsc", ". Número de inscrição não preenchido\r");
  r->SeVazio("cnaeprep", ". CNAE não preenchido\r");
  r->SeVazio("aliqrat", ". Alíquota RAT não preenchido\r");
  const std::string tpinsc = r->Texto("tpinsc");
  // Only tpinsc "1" may carry a FAP, and it must. A blank tpinsc counts as not 1, so a filled FAP
  // then gets the first line.
  if (tpinsc != "1" && !r->Vazio("fap")) r->Linha(". Não preencher FAP para pessoa física\r");
  if (tpinsc == "1" && r->Vazio("fap")) r->Linha(". FAP não preenchido\r");
  if (r->Vazio("regpt")) {
    r->Linha(". Opção de registro de ponto não preenchido\r");
  } else {
    // A filled regpt must be a whole number from 0 to 6: "7" and "x" both get the line.
    const auto regpt = r->Inteiro("regpt");
    if (!regpt || *regpt < 0 || *regpt > 6)
      r->Linha(". Opção de registro de ponto deve ser 0, 1, 2, 3, 4, 5 ou 6 \r");
  }
  const std::string aprendiz = ". Indicativo de contratação de aprendiz não preenhido\r";
  // A blank apr_cont gets its line and ends the record's checks, so the process and contented
  // checks are skipped.
  if (r->Vazio("apr_cont")) {
    r->Linha(aprendiz);
    return;
  }
  const auto aprCont = r->Inteiro("apr_cont");
  // The range check reads the number, but the branch below compares the text. "01" passes here as
  // 1 and then stops at the next test, while "0" stops there with no further lines.
  if (!aprCont || *aprCont < 0 || *aprCont > 2) r->Linha(aprendiz);
  const std::string aprTexto = r->Texto("apr_cont");
  if (!Um(aprTexto, {"1", "2"})) return;
  // Indicator 1 needs a process number; both 1 and 2 need contented.
  if (aprTexto == "1" && r->Vazio("apr_nrproc"))
    r->Linha(
        ". Para Indicativo de contratação de aprendiz igual a 1 deve serinformado um processo "
        "judicial\r");
  r->SeVazio("contented", ". Informar se estabelecimento realizar contratação de aprendiz. \r");
}

void TCriticaMovimento::CriticaS1010(const std::string& registro) {
  // Rubrics are keyed by text in EVENTOS, so the pending row's key is passed unparsed.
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

void TCriticaMovimento::CriticaS1020(int64_t registro) {
  auto r = LeInteiro(dm_, linhas_, "S-1020", "ES_1020", registro);
  if (!r) return;
  r->SeVazio("tpinsc", ". Tipo de inscrição não preenchido\r");
  r->SeVazio("nrinsc", ". Número de inscrição não preenchido\r");
  r->SeVazio("cd_esocial", ". Código da Lotação não preenchido\r");
  r->SeVazio("tp_lota", ". Tipo de lotação não preenchido\r");
  const std::string tpLota = r->Texto("tp_lota");
  // The listed lotação types must leave tpinsc blank. Matching is by exact text, so "1" is not
  // "01".
  if (Um(tpLota, {"01", "10", "21", "24", "90", "91"}) && !r->Vazio("tpinsc"))
    r->Linha(
        ". Tipo de inscrição da lotação não deve ser preenchido caso tipo de lotação seja 01, 10, "
        "21, 24, 90 ou 91\r");
  if (!tpLota.empty() && r->Vazio("nrinsc"))
    r->Linha(". Número de inscrição ao qual pertence a lotação não preenchido\r");
  r->SeVazio("FPAS", ". FPAS não preenchido\r");
  r->SeVazio("cdterc", ". Código de terceiros não preenchido\r");
}

void TCriticaMovimento::CriticaS1030(const std::string& registro) {
  // Keyed by text like the rubrics; only the three blank checks apply.
  auto r = LeTexto(dm_, linhas_, "S-1030", "FUNCAO", registro);
  if (!r) return;
  ChecaVazios(*r, {{"cod_func", ". Código da função não preenchido\r"},
                   {"desc_func", ". Nome do cargo não preenchido\r"},
                   {"cbo_func", ". Código CBO do cargo não preenchido\r"}});
}

void TCriticaMovimento::CriticaS1050(const std::string& registro) {
  // Only the first entry and exit pair is checked.
  auto r = LeTexto(dm_, linhas_, "S-1050", "FOTABESC", registro);
  if (!r) return;
  ChecaVazios(*r, {{"cd_esocial",
                    ". Código atribuído pela empresa para o horário contratual não preenchido\r"},
                   {"ent_01", ". Entrada não preenchida\r"},
                   {"sai_01", ". Saída não preenchida\r"},
                   {"durjornada", ". Duração da Jornada não preenchida\r"},
                   {"perhorflex", ". Horário flexivel não preenchida\r"}});
}

void TCriticaMovimento::CriticaS1070(int64_t registro) {
  // Processes are keyed by number; only the three blank checks apply.
  auto r = LeInteiro(dm_, linhas_, "S-1070", "ES_PROCJ", registro);
  if (!r) return;
  ChecaVazios(*r, {{"tpproc", ". Tipo de processo não preenchido\r"},
                   {"nrproc", ". Número de processo não preenchido\r"},
                   {"indmatpro", ". Indicativo da matéra do processo não preenchido\r"}});
}

void TCriticaMovimento::CriticaS2200(const std::string& registro) {
  auto r = LeTexto(dm_, linhas_, "S-2200", "FUNCIONA", registro);
  if (!r) return;
  // Nationality is PAIS_NAC, the birth country PAIS_NASC and the category
  // CODCATEG, the columns the admission event is built from.
  ChecaVazios(
      *r, {{"cpf_fun", ". CPF não preenchido\r"},
           {"no_pis_fun", ". Número do PIS não preenchido\r"},
           {"nome_fun", ". Nome do funcionário não preenchido\r"},
           {"sexo_fun", ". Sexo não preenchido\r"},
           {"raca_fun", ". Raça não preenchido\r"},
           {"grau_i_fun", ". Grau de Instrução não preenchido\r"},
           {"dt_nas_fun", ". Data de Nascimento não preenchido\r"},
           {"pais_nac", ". Nacionalidade não preenchido\r"},
           {"pais_nasc", ". Pais de Nascimento não preenchido\r"},
           {"tp_lograd", ". Tipo de Logradouro não preenchido\r"},
           {"end_fun", ". Endereço não preenchido\r"},
           {"cep_fun", ". CEP não preenchido\r"},
           {"cod_mun", ". Código do Município não preenchido\r"},
           {"estado_fun", ". UF não preenchida\r"},
           {"cd_esocial",
            ". Campo cd_esocial(matrícula que a empresa uspu para identificar o funcionário) não "
            "preenchido\r"},
           {"tp_reg_tra", ". Tipo de registro trabalhista não preenchido\r"},
           {"tp_reg_pre", ". Tipo de registro previdenciário não preenchido\r"},
           {"funcao_fun", ". Função não preenchida\r"},
           {"codcateg", ". Categoria do Trabalhador não preenchida\r"},
           {"sal_cont", ". Salário Contratado do Trabalhador não preenchida\r"},
           {"tp_sal_fun", ". Tipo de Salário do Trabalhador não preenchida\r"},
           {"cont_tp", ". Tipo do Contrato de Trabalho não preenchido\r"}});
}

void TCriticaMovimento::CriticaS2230(const std::string& registro) {
  // Keyed by the pending row's text key. The upper-case column names are found through the
  // case-insensitive lookup.
  auto r = LeTexto(dm_, linhas_, "S-2230", "FUNAFA", registro);
  if (!r) return;
  ChecaVazios(
      *r, {{"CODFUN_AFA", ". Funcionário não preenchido\r"},
           {"DTINI_AFA", ". Data do aviso não preenchido\r"},
           {"CODMOTAFA", ". Código do motivo do afastamento não preenchido\r"},
           {"DIAS_AFA", ". Quantidade de dias afastado não preenchido\r"},
           {"INFOMTV", ". Informar se Afast. decorre de mesmo motivo afast. ant. (60 dias)\r"}});
}

void TCriticaMovimento::CriticaS2250(int64_t registro) {
  // The notice is read by its own number, not by the key its event has in the history.
  auto r = LeInteiro(dm_, linhas_, "S-2250", "fo_avisop", registro);
  if (!r) return;
  ChecaVazios(*r,
              {{"codigo_fun", ". Funcionário não preenchido\r"},
               {"dtavprv", ". Data do aviso não preenchido\r"},
               {"dtprevdes", ". Data prevista para o desligamento do trabalhador não preenchida\r"},
               {"tpavprev", ". Tipo de aviso não preenchido\r"}});
}

void TCriticaMovimento::CriticaS2260(int64_t registro) {
  // Keyed by number in es_2260.
  auto r = LeInteiro(dm_, linhas_, "S-2260", "es_2260", registro);
  if (!r) return;
  ChecaVazios(*r, {{"codigo_fun", ". Funcionário não preenchido\r"},
                   {"cd_esocial",
                    "Código atribuído pela empresa que identifica a convocação para trabalho "
                    "intermitente não preenchido\r"},
                   {"dtinicio", ". Data início não preenchida\r"},
                   {"dtfim", ". Data fim não preenchida\r"},
                   {"loc_ind",
                    ". Indicativo do local da prestação de trabalho intermitente não "
                    "preenchido\r"}});
}

void TCriticaMovimento::CriticaS2300(const std::string& registro) {
  // Records of FOCADAUT are keyed by text; twenty fields are checked for blanks.
  auto r = LeTexto(dm_, linhas_, "S-2300", "FOCADAUT", registro);
  if (!r) return;
  ChecaVazios(*r, {{"CODCAD_AUT", ". Código do TSV não preenchido\r"},
                   {"NOME_AUT", ". Nome do TSV não preenchido\r"},
                   {"CPF_AUT", ". CPF não preenchido\r"},
                   {"INSC_AUT", ". NIS não preenchido\r"},
                   {"sexo", ". Sexo não preenchido\r"},
                   {"racacor", ". Raça não preenchido\r"},
                   {"grauinstr", ". Grau de Instrução não preenchido\r"},
                   {"data_nas", ". Data de Nascimento não preenchido\r"},
                   {"nas_pais", ". País de nascimento não preenchido\r"},
                   {"nas_p_nac", ". Nacionalidade não preenchido\r"},
                   {"end_tp", ". Tipo de Logradouro não preenchido\r"},
                   {"end_codm", ". Código do Município não preenchido\r"},
                   {"end_aut", ". Endereço não preenchido\r"},
                   {"bairro_aut", ". Bairro não preenchido\r"},
                   {"cidade_aut", ". Cidade não preenchido\r"},
                   {"cep_aut", ". CEP não preenchido\r"},
                   {"nro_aut", ". Número não preenchido\r"},
                   {"estado_aut", ". UF não preenchida\r"},
                   {"codcateg", ". Código da Categoria não preenchido\r"},
                   {"data_adm", ".  Data de admissão não preenchida\r"}});
}

namespace {

// A pending row's key as a record number; raises for a key that is not one.
int64_t ChaveInteira(const std::string& registro) {
  // The whole trimmed key must parse: "12" gives 12, while "A1", "" or a value beyond int64_t
  // raises. The exception ends the critique in CriticaMovimento's handler rather than skipping one
  // row.
  const std::string t = TrimText(registro);
  int64_t valor = 0;
  auto [p, erro] = std::from_chars(t.data(), t.data() + t.size(), valor);
  if (t.empty() || erro != std::errc() || p != t.data() + t.size())
    throw std::runtime_error("Registro inválido: " + registro);
  return valor;
}

}  // namespace

// Lines go to the window mode's lista_validacoes, so they remain there after the critique until
// the next critique over a non-empty list clears them.
TCriticaMovimento::TCriticaMovimento(const TContextoEtapas& etapas)
    : ctx_(etapas), dm_(etapas.DM()), linhas_(etapas.Modo().lista_validacoes) {}

// Each ticked row picks its check by the digits of its type code; unticked rows and types without
// a check add nothing. The collected lines then feed the report, unless nothing was ticked or no
// line came out.
void TCriticaMovimento::CriticaMovimento(const std::vector<TPendencia>& pendencias) {
  TPrompt& prompt = ctx_.Prompt();
  if (pendencias.empty()) {
    prompt.Informa(" Nenhuma pendência listada. ");
    return;
  }
  try {
    // Stays non-empty only if no row is ticked, because the first ticked row clears it.
    std::string mensagem = "Nenhum evento selecionado";
    // Cleared only once the list is known to be non-empty, so an empty list leaves the previous
    // lines in place.
    linhas_.Clear();
    for (const TPendencia& p : pendencias) {
      if (!p.checkbox) continue;
      mensagem.clear();
      const std::string digitos = SomenteNumeros(p.tipo);
      // "S-1030" gives 1030. A code with no digits, or with more than six, gives 0, which keeps
      // stoi within int. That 0 goes to the default branch, as unknown types such as 2206 do.
      const int tipo = digitos.empty() || digitos.size() > 6 ? 0 : std::stoi(digitos);
      switch (tipo) {
        case 1000:
          CriticaS1000(ChaveInteira(p.registro));
          break;
        case 1005:
          CriticaS1005(ChaveInteira(p.registro));
          break;
        case 1010:
          CriticaS1010(p.registro);
          break;
        case 1020:
          CriticaS1020(ChaveInteira(p.registro));
          break;
        case 1030:
          CriticaS1030(p.registro);
          break;
        case 1050:
          CriticaS1050(p.registro);
          break;
        case 1070:
          CriticaS1070(ChaveInteira(p.registro));
          break;
        case 2200:
          CriticaS2200(p.registro);
          break;
        case 2230:
          CriticaS2230(p.registro);
          break;
        case 2250:
          CriticaS2250(ChaveInteira(p.registro));
          break;
        case 2260:
          CriticaS2260(ChaveInteira(p.registro));
          break;
        case 2300:
          CriticaS2300(p.registro);
          break;
        default:
          break;
      }
    }
    if (!mensagem.empty()) {
      prompt.Informa(mensagem);
      return;
    }
    // Reached when the ticked rows' records were all missing, all passed, or had types without a
    // check.
    if (linhas_.Empty()) {
      prompt.Informa(" Nenhum registro encontrado ");
      return;
    }
    VTRelatorioCriticaMovimento.clear();
    for (const std::string& linha : linhas_)
      VTRelatorioCriticaMovimento.push_back({linha, linha.substr(0, 6)});
    // The company name comes from the current row of adst_DADOS.
    const std::string empresa = dm_.adst_DADOS().FieldByName("EMPRESA").AsString();
    const TRelatorio relatorio =
        RelatorioCriticaMovimento(VTRelatorioCriticaMovimento, empresa,
                                  FormatDateTimeMask(ctx_.Ganchos().Agora(), "dd/mm/yyyy"));
    ctx_.Atalho().MostraRelatorio(relatorio);
  } catch (const std::exception& e) {
    prompt.Informa(" Falha na validação dos registros. Erro: " + std::string(e.what()));
  }
}
