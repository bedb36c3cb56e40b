/*
 * Holds one fixed row per shortcut code that names a single record: its title, its rdgGrupo index
 * and the builder that makes its event. It also looks a code up in that table. Codes 46 and 47
 * repeat the title, group and builder of 26 and 27. Shortcut 30 uses the same builder as 27 and
 * 47, while 29 has its own TSV builder.
 */
#include "app/atalhos_registro.h"

namespace {

using C = TConstrutor;

// Codes 11 to 17, 19, 33 to 35, 44 and 45 have no row, nor does any code below 4 or above 47.
// AtalhoRegistro returns nullptr for all of these.
const TAtalhoRegistro kAtalhos[] = {
    {4, "Função - S-1030", 0, C::S1030},
    {5, "Seção(Lotação/Departamento) - S-1020", 0, C::S1020},
    {6, "Estabelecimento(SEFIP/Obra) - S-1005", 0, C::S1005},
    {7, "Evento(Rubrica) -  S-1010", 0, C::S1010},
    {8, "Funcionário S-2200", 1, C::S2200},
    {9, "Horário de Estaca - S-1050", 0, C::S1050},
    {10, "Processos Judiciais - S-1070", 0, C::S1070},
    {18, "Funcionário S-2205 - Alteração Dados Cadastrais", 1, C::S2205},
    {20, "Funcionário S-2190 - Admissão Registro Preliminar", 1, C::S2190},
    {21, "Funcionário S-2206 - Alteração de Contrato de Trabalho", 1, C::S2206},
    {22, "Funcionário S-2250 - Aviso Prévio", 1, C::S2250},
    {23, "Funcionário S-2230 - Afastamento Temporário", 1, C::S2230},
    {24, "Funcionário S-2299 - Desligamento (Rescisão)", 1, C::S2299},
    {25, "Empresa/Empregador - S-1000", 0, C::S1000},
    {26, "Remuneração - S-1200", 2, C::S1200},
    {27, "Pagamentos - S-1210", 2, C::S1210},
    {28, "Trabalhador sem Vínculo S-2300", 1, C::S2300},
    {29, "Remuneração - S-1200 - TSV", 2, C::S1200TSV},
    // The payments of the month of the worker without bond the payment names.
    {30, "Remuneração - S-1210 TSV", 2, C::S1210},
    {31, "Convocação para Trabalho Intermitente - S-2260", 1, C::S2260},
    {32, "Reintegração - S-2298", 1, C::S2298},
    {36, "Funcionário S-2230 - Afastamento Temporário TSV", 1, C::S2230TSV},
    {37, "Contratação de Trabalhadores Avulsos Não Portuários - S-1270", 2, C::S1270},
    {38, "Informações Complementares aos Eventos Periódicos S-1280", 2, C::S1280},
    {39, "Contribuição Sindical Patronal S-1300", 2, C::S1300},
    {40, "Aquisição de Produção Rural S-1250", 2, C::S1250},
    {41, "Comercialização da Produção Rural Pessoa Fisical S-1260", 2, C::S1260},
    {42, "Trabalhador Sem Vínculo de Emprego/Estatutário - Alteração Contratual S-2306", 1,
     C::S2306},
    {43, "Trabalhador Sem Vínculo de Emprego/Estatutário - Término S-2399", 1, C::S2399},
    {46, "Remuneração - S-1200", 2, C::S1200},
    {47, "Pagamentos - S-1210", 2, C::S1210},
};

}  // namespace

// Linear scan that returns the first row with the code. The pointer is into a static array, so it
// stays valid for the whole run.
const TAtalhoRegistro* AtalhoRegistro(int codigo) {
  for (const TAtalhoRegistro& a : kAtalhos)
    if (a.codigo == codigo) return &a;
  return nullptr;
}
