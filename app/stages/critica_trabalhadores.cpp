// The movement critique of the workers' records: the admission, the leave,
// the notice, the intermittent call and the worker without bond (S-2200 to
// S-2300).

#include "app/stages/critica_movimento.h"

#include <optional>
#include <string>

#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/stages/registro_critica.h"

using namespace critica;

// The admission is read from FUNCIONA by a text key. Only presence is checked: each column of the
// list that is blank adds its message to linhas_, and there are no rules between fields as there
// are for S-1000.
void TCriticaMovimento::CriticaS2200(const std::string& registro) {
  auto r = LeTexto(dm_, linhas_, "S-2200", "FUNCIONA", registro);
  // When no FUNCIONA row matches the key, the method returns before any column is looked at.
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

// The leave record is read from FUNAFA by a text key, and its columns are checked only for being
// blank.
void TCriticaMovimento::CriticaS2230(const std::string& registro) {
  auto r = LeTexto(dm_, linhas_, "S-2230", "FUNAFA", registro);
  if (!r) return;
  // INFOMTV is required like the other columns. Its message asks whether the leave comes from the
  // same reason as an earlier one within 60 days.
  ChecaVazios(
      *r, {{"CODFUN_AFA", ". Funcionário não preenchido\r"},
           {"DTINI_AFA", ". Data do aviso não preenchido\r"},
           {"CODMOTAFA", ". Código do motivo do afastamento não preenchido\r"},
           {"DIAS_AFA", ". Quantidade de dias afastado não preenchido\r"},
           {"INFOMTV", ". Informar se Afast. decorre de mesmo motivo afast. ant. (60 dias)\r"}});
}

// The notice is read from fo_avisop by an integer key. Both the notice date and the expected
// dismissal date must be filled, and their order is not compared.
void TCriticaMovimento::CriticaS2250(int64_t registro) {
  auto r = LeInteiro(dm_, linhas_, "S-2250", "fo_avisop", registro);
  if (!r) return;
  ChecaVazios(*r,
              {{"codigo_fun", ". Funcionário não preenchido\r"},
               {"dtavprv", ". Data do aviso não preenchido\r"},
               {"dtprevdes", ". Data prevista para o desligamento do trabalhador não preenchida\r"},
               {"tpavprev", ". Tipo de aviso não preenchido\r"}});
}

// The intermittent call is read from es_2260 by an integer key. dtinicio and dtfim are checked
// only for being filled, not against each other.
void TCriticaMovimento::CriticaS2260(int64_t registro) {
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

// The worker without bond is read from FOCADAUT by a text key. The list covers identity, birth,
// address, category and admission date, each checked only for being blank.
void TCriticaMovimento::CriticaS2300(const std::string& registro) {
  auto r = LeTexto(dm_, linhas_, "S-2300", "FOCADAUT", registro);
  if (!r) return;
  // Both the municipality code end_codm and the city name cidade_aut are required here.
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
