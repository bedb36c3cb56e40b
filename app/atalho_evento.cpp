// The shortcut single-record selection: the record named by the shortcut
// code and the selection code is found, shown on the single-record tab and
// prepared as one inclusion or alteration (with the receipt it alters).

#include <map>

#include "app/frm_esocial.h"
#include "app/funcoes_esocial.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

using xbase::TValue;

// A field as the single-record tab shows it (dates as dd/mm/yyyy).
std::string Texto(xbase::TTable& t, const char* nome) {
  if (t.Eof() || !t.HasField(nome)) return {};
  xbase::TField f = t.FieldByName(nome);
  if (f.Def().type == 'D' || f.Def().type == 'T') {
    const TDateTime d = f.AsDateTime();
    return d.value <= 0 ? std::string() : FormatDateMask(d, "dd/mm/yyyy");
  }
  return TrimText(f.AsString());
}

int64_t Inteiro(const std::string& texto) {
  int64_t n = 0;
  TryTextToInt(TrimText(texto), n);
  return n;
}

// The selection code's integer value padded with zeros to `largura`.
std::string Preenchido(const std::string& codigo, int largura) {
  return FormataNumeroZeros(static_cast<double>(Inteiro(codigo)), largura, 0);
}

bool Localiza(xbase::TTable& t, const char* campo, const TValue& valor) {
  return t.Locate({campo}, {valor});
}

// Worker categories that may send S-2300, S-2306 and S-2399.
bool CategoriaTSV(const std::string& categoria) {
  static const char* const kCategorias[] = {"201", "202", "305", "308", "401", "410", "721", "722",
                                            "723", "731", "734", "738", "761", "771", "901", "902"};
  for (const char* c : kCategorias)
    if (TrimText(categoria) == c) return true;
  return false;
}

const char* DiaDaSemana(const std::string& tipo) {
  static const std::map<std::string, const char*> dias = {
      {"1", "Domingo"}, {"2", "Segunda"}, {"3", "Terça"}, {"4", "Quarta"},
      {"5", "Quinta"},  {"6", "Sexta"},   {"7", "Sabado"}};
  auto it = dias.find(TrimText(tipo));
  return it == dias.end() ? nullptr : it->second;
}

}  // namespace

std::string TfrmeSocial::TituloAtalho(int atalho) {
  static const std::map<int, std::string> titulos = {
      {4, "Função - S-1030"},
      {5, "Seção(Lotação/Departamento) - S-1020"},
      {6, "Estabelecimento(SEFIP/Obra) - S-1005"},
      {7, "Evento(Rubrica) -  S-1010"},
      {8, "Funcionário S-2200"},
      {9, "Horário de Estaca - S-1050"},
      {10, "Processos Judiciais - S-1070"},
      {18, "Funcionário S-2205 - Alteração Dados Cadastrais"},
      {20, "Funcionário S-2190 - Admissão Registro Preliminar"},
      {21, "Funcionário S-2206 - Alteração de Contrato de Trabalho"},
      {22, "Funcionário S-2250 - Aviso Prévio"},
      {23, "Funcionário S-2230 - Afastamento Temporário"},
      {24, "Funcionário S-2299 - Desligamento (Rescisão)"},
      {25, "Empresa/Empregador - S-1000"},
      {26, "Remuneração - S-1200"},
      {46, "Remuneração - S-1200"},
      {27, "Pagamentos - S-1210"},
      {47, "Pagamentos - S-1210"},
      {28, "Trabalhador sem Vínculo S-2300"},
      {29, "Remuneração - S-1200 - TSV"},
      {30, "Remuneração - S-1210 TSV"},
      {31, "Convocação para Trabalho Intermitente - S-2260"},
      {32, "Reintegração - S-2298"},
      {36, "Funcionário S-2230 - Afastamento Temporário TSV"},
      {37, "Contratação de Trabalhadores Avulsos Não Portuários - S-1270"},
      {38, "Informações Complementares aos Eventos Periódicos S-1280"},
      {39, "Contribuição Sindical Patronal S-1300"},
      {40, "Aquisição de Produção Rural S-1250"},
      {41, "Comercialização da Produção Rural Pessoa Fisical S-1260"},
      {42, "Trabalhador Sem Vínculo de Emprego/Estatutário - Alteração Contratual S-2306"},
      {43, "Trabalhador Sem Vínculo de Emprego/Estatutário - Término S-2399"},
  };
  auto it = titulos.find(atalho);
  return it == titulos.end() ? std::string() : it->second;
}

void TfrmeSocial::eSocialEvento(const std::string& sEvento) {
  try {
    btnGerar.Enabled = false;
    bool encontrado = false;
    bool temRecibo = false;
    int operacao = 1;
    int numeroHistorico = 0;

    PagCont_Eventos[peIndividual].TabVisible = true;
    PagCont_Eventos[peIndividual].Caption = sEvento;
    PagCont_Eventos.ActivePageIndex = peIndividual;
    lb_Evento_Individual.Caption = sEvento + ":";
    edt_Evento_Individual_Codigo.Text = mSelecao1;
    edt_Evento_Individual_Descricao.Text = "Não Encontrado";

    TDMeSocial& dm = dm_;
    auto descricao = [&](const std::string& texto) {
      edt_Evento_Individual_Descricao.Text = texto;
    };
    auto codigo = [&](const std::string& texto) { edt_Evento_Individual_Codigo.Text = texto; };

    // The last receipted history row of the record decides inclusion or
    // alteration; an excluded record is included again. `tipoExigido`
    // (when set) is the record type the receipt must be of.
    auto regraHistorico = [&](int tipoReg, const std::string& chave, const char* exclusao) {
      if (!BuscaUltimoCD_Es_Hist(tipoReg, chave)) return;
      xbase::TTable& h = dm.adst_ES_HIST();
      if (h.FieldByName("OPCAO").AsInteger() == 3) return;
      if (h.HasField("TIPO_REG") && h.FieldByName("TIPO_REG").AsInteger() != tipoReg) return;
      operacao = 2;
      temRecibo = true;
      numeroHistorico = static_cast<int>(h.FieldByName("COD_REG").AsInteger());
      if (exclusao) PreparaExclusao(exclusao);
    };
    // The employee of a code; false when there is none.
    auto funcionario = [&](const std::string& cod) {
      return Localiza(dm.adst_FUNCIONARIOS(), "CODIGO_FUN", TValue(cod));
    };

    const std::string& sel = mSelecao1;
    switch (iAtalho) {
      case 4: {
        xbase::TTable& t = dm.adst_FUNCAO();
        if (!Localiza(t, "COD_FUNC", TValue(sel))) break;
        descricao(Texto(t, "DESC_FUNC"));
        encontrado = true;
        regraHistorico(48, Texto(t, "COD_FUNC"), nullptr);
        break;
      }
      case 5: {
        xbase::TTable& t = dm.adst_S1020();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel)))) break;
        descricao(Texto(t, "NRINSC"));
        encontrado = true;
        regraHistorico(47, Texto(t, "NO_REG"), nullptr);
        break;
      }
      case 6: {
        // Found only when the establishment exists; the employer id field
        // keeps the employer's own number.
        xbase::TTable& t = dm.adst_S1005();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel)))) break;
        descricao(Texto(t, "NRINSC") + " - " + Texto(t, "INIVALID"));
        encontrado = true;
        regraHistorico(57, Texto(t, "NO_REG"), nullptr);
        break;
      }
      case 7: {
        xbase::TTable& t = dm.adst_EVENTOS();
        if (!Localiza(t, "CODIGO_EVE", TValue(sel))) break;
        descricao(Texto(t, "DESC_EVE"));
        encontrado = true;
        regraHistorico(49, Texto(t, "CODIGO_EVE"), nullptr);
        break;
      }
      case 8: {
        const std::string cod = Preenchido(sel, 5);
        if (!funcionario(cod)) break;
        descricao(Texto(dm.adst_FUNCIONARIOS(), "NOME_FUN"));
        encontrado = true;
        regraHistorico(51, cod, "S2200");
        break;
      }
      case 9: {
        xbase::TTable& t = dm.adst_FOTABESC();
        if (!Localiza(t, "COD_ESC", TValue(sel))) break;
        if (const char* dia = DiaDaSemana(Texto(t, "TIPO")))
          descricao(std::string(dia) + " " + Texto(t, "ENT_01") + " " + Texto(t, "SAI_01"));
        encontrado = true;
        regraHistorico(50, Texto(t, "COD_ESC"), nullptr);
        break;
      }
      case 10: {
        xbase::TTable& t = dm.adst_ES_PROCJ();
        if (!Localiza(t, "COD_REG", TValue(Inteiro(sel)))) break;
        encontrado = true;
        operacao = 2;
        temRecibo = true;
        numeroHistorico = static_cast<int>(Inteiro(Texto(t, "CDES_REG")));
        descricao(std::to_string(numeroHistorico));
        break;
      }
      case 18:
      case 20:
      case 21: {
        if (!funcionario(sel)) break;
        descricao(Texto(dm.adst_FUNCIONARIOS(), "NOME_FUN"));
        encontrado = true;
        const int tipo = iAtalho == 18 ? 58 : iAtalho == 20 ? 78 : 59;
        const char* rotulo = iAtalho == 18 ? "S2205" : iAtalho == 20 ? "S2190" : "S2206";
        regraHistorico(tipo, Texto(dm.adst_FUNCIONARIOS(), "CODIGO_FUN"), rotulo);
        break;
      }
      case 22: {
        xbase::TTable& t = dm.adst_FOAVISOP();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel)))) break;
        const std::string cod = Texto(t, "CODIGO_FUN");
        if (!funcionario(cod)) break;
        codigo(cod);
        descricao(Texto(dm.adst_FUNCIONARIOS(), "NOME_FUN") + " Dt. Aviso:" + Texto(t, "DTAVPRV"));
        encontrado = true;
        regraHistorico(62, cod, "S2250");
        break;
      }
      case 23: {
        const std::string cod = Preenchido(sel, 6);
        xbase::TTable& t = dm.adst_FUNAFA();
        if (!Localiza(t, "CODIGO_AFA", TValue(cod))) break;
        if (!funcionario(Texto(t, "CODFUN_AFA"))) break;
        codigo(cod);
        descricao(Texto(dm.adst_FUNCIONARIOS(), "CODIGO_FUN") + " - " +
                  Texto(dm.adst_FUNCIONARIOS(), "NOME_FUN") +
                  " Dt. Aviso:" + Texto(t, "DTINI_AFA") + " Cod.Afast:" + Texto(t, "CODAFA_AFA"));
        encontrado = true;
        regraHistorico(64, cod, "S2230");
        break;
      }
      case 24: {
        const std::string cod = Preenchido(sel, 5);
        if (!Localiza(dm.adst_FORECISA(), "CODFUN_REC", TValue(cod))) break;
        if (!funcionario(cod)) break;
        xbase::TTable& f = dm.adst_FUNCIONARIOS();
        codigo(Texto(f, "CODIGO_FUN"));
        descricao(Texto(f, "NOME_FUN") + " -" + Texto(f, "DT_DEM"));
        encontrado = true;
        regraHistorico(63, Texto(f, "CODIGO_FUN"), nullptr);
        break;
      }
      case 25: {
        // Found only when the employer row exists.
        xbase::TTable& t = dm.adst_S1000();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel)))) break;
        descricao(Texto(t, "NMRAZAO") + " - " + Texto(t, "NRINSC"));
        edt_EMPRESANOME.Text = Texto(t, "NMRAZAO");
        edt_EMPRESA_CLASSTRIB.Text = Texto(t, "CLASSTRIB");
        edt_EMPRESA_NATJURIDICA.Text = Texto(t, "NATJURID");
        encontrado = true;
        regraHistorico(56, Texto(t, "NO_REG"), nullptr);
        break;
      }
      case 28:
      case 42:
      case 43: {
        rdgGrupo.ItemIndex = 1;
        const std::string cod = Preenchido(sel, 5);
        xbase::TTable& t = dm.adst_FOCADAUT();
        if (!Localiza(t, "CODCAD_AUT", TValue(cod))) break;
        const std::string categoria = Texto(t, "CODCATEG");
        if (!CategoriaTSV(categoria)) {
          prompt_.Informa(" Trabalhador TSV com Categoria: " + categoria + "\r\r\r" +
                          " Não pode enviar Evento S-2300/S-2306/S-2399.");
          break;
        }
        descricao(Texto(t, "NOME_AUT") + " Categoria: " + categoria);
        encontrado = true;
        const int tipo = iAtalho == 28 ? 61 : iAtalho == 42 ? 79 : 80;
        const char* rotulo = iAtalho == 28 ? "S2300" : iAtalho == 42 ? "S2306" : "S2399";
        regraHistorico(tipo, cod, rotulo);
        break;
      }
      case 29:
      case 30: {
        rdgGrupo.ItemIndex = 2;
        const std::string cod = Preenchido(sel, 5);
        xbase::TTable& pg = dm.adst_FOAUTONOMO();
        if (!Localiza(pg, "CODIGO_AUT", TValue(cod))) break;
        const std::string trabalhador = Preenchido(Texto(pg, "CODAUT_AUT"), 5);
        xbase::TTable& t = dm.adst_FOCADAUT();
        if (!Localiza(t, "CODCAD_AUT", TValue(trabalhador))) break;
        codigo(cod);
        descricao(Texto(t, "NOME_AUT") + "(" + trabalhador + ") Dt. Adm: " + Texto(pg, "DATA_ADM") +
                  " Vr.:R$ " + FormataValor(2, pg.FieldByName("VRSAL_AUT").AsFloat()));
        encontrado = true;
        regraHistorico(iAtalho == 29 ? 65 : 66, cod, iAtalho == 29 ? "S1200" : "S1210");
        break;
      }
      case 31: {
        rdgGrupo.ItemIndex = 1;
        const std::string cod = Preenchido(sel, 5);
        xbase::TTable& t = dm.adst_S2260();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(cod)))) break;
        if (!funcionario(Preenchido(Texto(t, "CODIGO_FUN"), 5))) break;
        Localiza(dm.adst_FOTABESC(), "COD_ESC", TValue(Texto(t, "COD_ESC")));
        codigo(cod);
        descricao(Texto(dm.adst_FUNCIONARIOS(), "NOME_FUN"));
        encontrado = true;
        regraHistorico(67, cod, "S2260");
        break;
      }
      case 32: {
        const std::string cod = Preenchido(sel, 5);
        xbase::TTable& t = dm.adst_S2298();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(cod)))) break;
        const std::string func = Preenchido(Texto(t, "CODIGO_FUN"), 5);
        if (!funcionario(func)) break;
        codigo(cod);
        descricao(Texto(dm.adst_FUNCIONARIOS(), "NOME_FUN") + "(" + func + ") Turno: ");
        encontrado = true;
        regraHistorico(68, cod, "S2298");
        break;
      }
      case 36: {
        const std::string cod = Preenchido(sel, 6);
        dm.FechaTabela("adst_FUNAFA");
        xbase::TTable& t = dm.adst_AUTAFA();
        if (!Localiza(t, "CODIGO_AFA", TValue(cod))) break;
        xbase::TTable& a = dm.adst_FOCADAUT();
        if (!Localiza(a, "CODCAD_AUT", TValue(Texto(t, "CODFUN_AFA")))) break;
        codigo(cod);
        descricao(Texto(a, "CODCAD_AUT") + " - " + Texto(a, "NOME_AUT") +
                  " Dt. Aviso:" + Texto(t, "DTINI_AFA") + " Cod.Afast:" + Texto(t, "CODAFA_AFA"));
        encontrado = true;
        regraHistorico(72, cod, "S2230");
        break;
      }
      case 37:
      case 38:
      case 39:
      case 40:
      case 41: {
        rdgGrupo.ItemIndex = 2;
        const std::string cod = std::to_string(Inteiro(sel));
        codigo(cod);
        encontrado = PreparaPeriodicoDeTabela(cod);
        if (!encontrado) break;
        static const std::map<int, std::pair<int, const char*>> tipos = {{37, {73, "S1270"}},
                                                                         {38, {74, "S1280"}},
                                                                         {39, {75, "S1300"}},
                                                                         {40, {76, "S1250"}},
                                                                         {41, {77, "S1260"}}};
        regraHistorico(tipos.at(iAtalho).first, cod, tipos.at(iAtalho).second);
        break;
      }
      case 26:
      case 27:
      case 46:
      case 47:
        encontrado = PreparaFolhaDoTrabalhador(numeroHistorico, operacao, temRecibo);
        break;
      default:
        break;
    }

    CarregaReciboRetificacao(numeroHistorico);
    if (numeroHistorico > 0) {
      xbase::TQuery& q = dm.adsq_Consulta_Protocolo_ES_HIST();
      q.Close();
      q.ParamByName("xCodigoREg") = TValue(static_cast<int64_t>(numeroHistorico));
      q.Open();
      if (!q.Eof()) edProtocolo.Text = TrimText(q.FieldByName("PROTOCOLO").AsString());
    }
    rdgOperacao.ItemIndex = operacao - 1;
    rdgOperacao.SetItemEnabled(1, temRecibo);
    rdgOperacao.SetItemEnabled(2, temRecibo);
    if (encontrado) {
      bEvento_Individual = true;
      btnGerar.Enabled = true;
    }
  } catch (const std::exception& e) {
    MostraSituacaoAtipica(e);
    FechaComMensagem("");
  }
}

void TfrmeSocial::PreparaExclusao(const std::string& evento) {
  int escolhido = -1;
  for (size_t i = 0; i < cbEvento.Items.size(); ++i)
    if (cbEvento.Items[i] == evento) escolhido = static_cast<int>(i);
  if (escolhido < 0) {
    prompt_.Informa("Não foi configurado o Evento 3000 com o Tipo de Evento");
  } else {
    cbEvento.ItemIndex = escolhido;
  }
  xbase::TTable& h = dm_.adst_ES_HIST();
  const std::string recibo =
      h.Eof() ? std::string() : TrimText(h.FieldByName("NR_RECIBO").AsString());
  edRetificador.Text = recibo;
  edRecibo.Text = recibo;
  // Workers without an employment bond carry their own CPF and NIS.
  static const int tsv[] = {28, 29, 30, 36, 42, 43};
  bool semVinculo = false;
  for (int a : tsv) semVinculo = semVinculo || a == iAtalho;
  if (semVinculo) {
    xbase::TTable& a = dm_.adst_FOCADAUT();
    edCPF.Text = Texto(a, "CPF_AUT");
    edNIS.Text = Texto(a, "INSC_AUT");
  } else {
    xbase::TTable& f = dm_.adst_FUNCIONARIOS();
    edCPF.Text = Texto(f, "CPF_FUN");
    edNIS.Text = Texto(f, "NO_PIS_FUN");
  }
}

void TfrmeSocial::CarregaReciboRetificacao(int numeroHistorico) {
  if (numeroHistorico <= 0) return;
  xbase::TTable& h = dm_.adst_ES_HIST();
  if (!h.Locate({"COD_REG"}, {TValue(static_cast<int64_t>(numeroHistorico))})) return;
  const std::string recibo = TrimText(h.FieldByName("NR_RECIBO").AsString());
  edRetificador.Text = recibo;
  edRecibo.Text = recibo;
  const int a = iAtalho;
  const bool naoTabela = a == 8 || (a >= 18 && a <= 24) || (a >= 26 && a <= 30) || a == 36;
  if (naoTabela || rdgGrupo.ItemIndex == 1 || rdgGrupo.ItemIndex == 2)
    chb_Retificacao.Checked = true;
}

void TfrmeSocial::ChecaTrocaAtalho() {
  xbase::TTable& h = dm_.adst_ES_HIST();
  h.Last();
  if (h.Eof()) return;
  if (!ChecaVazio(h.FieldByName("PROTOCOLO").AsString()) &&
      ChecaVazio(h.FieldByName("COD_RET").AsString()))
    bConsultaProtocoloPendente = true;
}
