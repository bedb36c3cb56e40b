#include "app/registro_individual.h"

#include <charconv>
#include <set>

#include "app/frm_esocial.h"
#include "app/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

std::function<void(TfrmeSocial&, const std::string&)> PreparacaoRegistroIndividual;

namespace {

int64_t Inteiro(const std::string& texto) {
  const std::string digitos = SomenteNumeros(texto);
  int64_t v = 0;
  std::from_chars(digitos.data(), digitos.data() + digitos.size(), v);
  return v;
}

std::string Preenchido(const std::string& codigo, int largura) {
  return FormataNumeroZeros(static_cast<double>(Inteiro(codigo)), largura, 0);
}

std::string Texto(xbase::TTable& t, const char* campo) {
  return std::string(TrimRightView(t.FieldByName(campo).AsString()));
}

// The employee in the table and in the module's employee query.
bool LocalizaFuncionario(TDMeSocial& dm, const std::string& codigo) {
  if (!dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)})) return false;
  xbase::TQuery& q = dm.adsq_FUNCIONARIOS();
  if (!q.Active()) q.Open();
  q.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)});
  return true;
}

// What one branch found: the record's history key, or the history number it
// alters directly (S-1070).
struct TAchado {
  bool achou = false;
  int tipoReg = 0;
  std::string chave;
  std::string descricao;
  int numeroHistorico = -1;  // >= 0: skip the history rule, use this number
};

const std::set<int> kCategoriasTSV = {201, 202, 305, 308, 401, 410, 721, 722,
                                      723, 731, 734, 738, 761, 771, 901, 902};

TAchado Localiza(TfrmeSocial& frm) {
  TDMeSocial& dm = frm.DM();
  const std::string& sel = frm.mSelecao1;
  TAchado a;
  switch (frm.iAtalho) {
    case 4: {
      xbase::TTable& t = dm.adst_FUNCAO();
      if (!t.Locate({"COD_FUNC"}, {xbase::TValue(sel)})) break;
      xbase::TQuery& q = dm.adsq_FUNCAO();
      if (!q.Active()) q.Open();
      q.Locate({"COD_FUNC"}, {xbase::TValue(sel)});
      a = {true, 48, Texto(t, "COD_FUNC"), Texto(t, "DESC_FUNC")};
      break;
    }
    case 5: {
      xbase::TTable& t = dm.adst_S1020();
      if (!t.Locate({"NO_REG"}, {xbase::TValue(Inteiro(sel))})) break;
      a = {true, 47, Texto(t, "NO_REG"), Texto(t, "NRINSC")};
      break;
    }
    case 6: {
      xbase::TTable& t = dm.adst_S1005();
      if (!t.Locate({"NO_REG"}, {xbase::TValue(Inteiro(sel))})) break;
      a = {true, 57, Texto(t, "NO_REG"), Texto(t, "NRINSC") + " - " + Texto(t, "INIVALID")};
      break;
    }
    case 7: {
      xbase::TTable& t = dm.adst_EVENTOS();
      if (!t.Locate({"CODIGO_EVE"}, {xbase::TValue(sel)})) break;
      xbase::TQuery& q = dm.adsq_Eventos();
      if (!q.Active()) q.Open();
      q.Locate({"CODIGO_EVE"}, {xbase::TValue(sel)});
      a = {true, 49, Texto(t, "CODIGO_EVE"), Texto(t, "DESC_EVE")};
      break;
    }
    case 8:
    case 21: {
      const std::string codigo = frm.iAtalho == 8 ? Preenchido(sel, 5) : sel;
      if (!LocalizaFuncionario(dm, codigo)) break;
      a = {true, frm.iAtalho == 8 ? 51 : 59, codigo, Texto(dm.adst_FUNCIONARIOS(), "NOME_FUN")};
      break;
    }
    case 9: {
      xbase::TQuery& q = dm.adsq_FOTABESC();
      if (!q.Active()) q.Open();
      if (!q.Locate({"COD_ESC"}, {xbase::TValue(sel)})) break;
      a = {true, 50, q.FieldByName("COD_ESC").AsString(), q.FieldByName("DESC_ESC").AsString()};
      break;
    }
    case 10: {
      // A process is altered only when a receipt marked it; a process never
      // receipted goes as an inclusion.
      xbase::TTable& t = dm.adst_ES_PROCJ();
      if (!t.Locate({"COD_REG"}, {xbase::TValue(Inteiro(sel))})) break;
      const int64_t marca = t.FieldByName("CDES_REG").IsEmpty() ? 0 : Inteiro(Texto(t, "CDES_REG"));
      a = {true, 55, Texto(t, "COD_REG"), Texto(t, "NRPROC"), static_cast<int>(marca)};
      break;
    }
    case 22: {
      xbase::TTable& t = dm.adst_FOAVISOP();
      if (!t.Locate({"NO_REG"}, {xbase::TValue(Inteiro(sel))})) break;
      const std::string fun = Texto(t, "CODIGO_FUN");
      if (!LocalizaFuncionario(dm, fun)) break;
      a = {true, 62, fun, Texto(dm.adst_FUNCIONARIOS(), "NOME_FUN")};
      break;
    }
    case 23: {
      xbase::TTable& t = dm.adst_FUNAFA();
      const std::string codigo = Preenchido(sel, 6);
      if (!t.Locate({"CODIGO_AFA"}, {xbase::TValue(codigo)})) break;
      if (!LocalizaFuncionario(dm, Texto(t, "CODFUN_AFA"))) break;
      a = {true, 64, codigo,
           Texto(t, "CODFUN_AFA") + " - " + Texto(dm.adst_FUNCIONARIOS(), "NOME_FUN")};
      break;
    }
    case 25: {
      xbase::TTable& t = dm.adst_S1000();
      if (!t.Locate({"NO_REG"}, {xbase::TValue(Inteiro(sel))})) break;
      a = {true, 56, Texto(t, "NO_REG"), Texto(t, "NMRAZAO") + " - " + Texto(t, "NRINSC")};
      break;
    }
    case 28: {
      xbase::TTable& t = dm.adst_FOCADAUT();
      const std::string codigo = Preenchido(sel, 5);
      if (!t.Locate({"CODCAD_AUT"}, {xbase::TValue(codigo)})) break;
      frm.rdgGrupo.ItemIndex = 1;
      const std::string categoria = Texto(t, "CODCATEG");
      if (!kCategoriasTSV.count(static_cast<int>(Inteiro(categoria)))) {
        frm.Prompt().Informa(" Trabalhador TSV com Categoria: " + categoria + "\r\r\r" +
                             " Não pode enviar Evento S-2300/S-2306/S-2399.");
        break;
      }
      a = {true, 61, codigo, Texto(t, "NOME_AUT") + " Categoria: " + categoria};
      break;
    }
    case 31: {
      frm.rdgGrupo.ItemIndex = 1;
      xbase::TTable& t = dm.adst_S2260();
      const std::string codigo = Preenchido(sel, 5);
      if (!t.Locate({"NO_REG"}, {xbase::TValue(Inteiro(sel))})) break;
      if (!LocalizaFuncionario(dm, Preenchido(Texto(t, "CODIGO_FUN"), 5))) break;
      xbase::TTable& escala = dm.adst_FOTABESC();
      escala.Locate({"COD_ESC"}, {xbase::TValue(Texto(t, "COD_ESC"))});
      a = {true, 67, codigo, Texto(dm.adst_FUNCIONARIOS(), "NOME_FUN")};
      break;
    }
    default:
      break;
  }
  return a;
}

}  // namespace

void PreparaRegistroIndividual(TfrmeSocial& frm, const std::string& titulo) {
  frm.btnGerar.Enabled = false;
  frm.edt_Evento_Individual_Codigo.Text = frm.mSelecao1;
  frm.edt_Evento_Individual_Descricao.Text = "Não Encontrado";
  frm.rdgOperacao.ItemIndex = 0;
  frm.chb_Retificacao.Checked = false;
  frm.edRecibo.Text.clear();
  frm.edRetificador.Text.clear();

  const TAchado a = Localiza(frm);
  if (!a.achou) return;
  frm.edt_Evento_Individual_Descricao.Text = a.descricao;

  int numero = 0;
  if (a.numeroHistorico >= 0) {
    numero = a.numeroHistorico;
  } else if (frm.BuscaUltimoCD_Es_Hist(a.tipoReg, a.chave)) {
    xbase::TTable& h = frm.DM().adst_ES_HIST();
    if (h.FieldByName("OPCAO").AsInteger() != 3)
      numero = static_cast<int>(h.FieldByName("COD_REG").AsInteger());
  }
  if (numero > 0) {
    frm.rdgOperacao.ItemIndex = 1;
    xbase::TTable& h = frm.DM().adst_ES_HIST();
    if (h.Locate({"COD_REG"}, {xbase::TValue(numero)})) {
      const std::string recibo = Texto(h, "NR_RECIBO");
      frm.edRecibo.Text = recibo;
      frm.edRetificador.Text = recibo;
      frm.edProtocolo.Text = Texto(h, "PROTOCOLO");
      // Table events are altered without the rectification switch.
      const int s = frm.iAtalho;
      if (s == 8 || (s >= 18 && s <= 24) || (s >= 26 && s <= 30) || s == 36 ||
          frm.rdgGrupo.ItemIndex == 1 || frm.rdgGrupo.ItemIndex == 2)
        frm.chb_Retificacao.Checked = true;
    }
  }
  frm.bEvento_Individual = true;
  frm.btnGerar.Enabled = true;
}

bool EnviaRegistroIndividual(TfrmeSocial& frm, int atalho, const std::string& selecao) {
  frm.iAtalho = atalho;
  frm.bEvento_Individual = true;
  frm.mSelecao1 = selecao;
  const std::string titulo = TfrmeSocial::TituloAtalho(atalho);
  if (PreparacaoRegistroIndividual)
    PreparacaoRegistroIndividual(frm, titulo);
  else
    PreparaRegistroIndividual(frm, titulo);
  if (!frm.btnGerar.Enabled) {
    frm.frmAguarde.Memo1.Lines.Add(titulo + " " + selecao + ": registro não encontrado.");
    return false;
  }
  frm.btnGerarClick();
  return true;
}
