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
  // Returns an empty string when the table is past its last row (for example after a failed
  // Locate) or has no such field, so callers can read fields that only some table layouts carry.
  if (t.Eof() || !t.HasField(nome)) return {};
  xbase::TField f = t.FieldByName(nome);
  // Date ('D') and timestamp ('T') fields are formatted. A value of zero or below counts as no
  // date and gives an empty string rather than a formatted base date. Every other type is returned
  // trimmed.
  if (f.Def().type == 'D' || f.Def().type == 'T') {
    const TDateTime d = f.AsDateTime();
    return d.value <= 0 ? std::string() : FormatDateMask(d, "dd/mm/yyyy");
  }
  return TrimText(f.AsString());
}

// Trims the text and converts it. The conversion's success flag is not checked, so n starts at 0
// and holds whatever TryTextToInt leaves in it. For example, " 42 " gives 42.
int64_t Inteiro(const std::string& texto) {
  int64_t n = 0;
  TryTextToInt(TrimText(texto), n);
  return n;
}

// The selection code's integer value padded with zeros to `largura`.
std::string Preenchido(const std::string& codigo, int largura) {
  // The code goes through its integer value, so surrounding spaces and leading zeros are
  // normalised. For example, "12" with largura 5 gives "00012", and " 0012" gives the same.
  return FormataNumeroZeros(static_cast<double>(Inteiro(codigo)), largura, 0);
}

// Matches one field. The Texto calls that follow on the same table read the row this lookup
// located.
bool Localiza(xbase::TTable& t, const char* campo, const TValue& valor) {
  return t.Locate({campo}, {valor});
}

// Worker categories that may send S-2300, S-2306 and S-2399.
bool CategoriaTSV(const std::string& categoria) {
  // The match is exact after trimming, so "0201" or an empty category is not accepted.
  static const char* const kCategorias[] = {"201", "202", "305", "308", "401", "410", "721", "722",
                                            "723", "731", "734", "738", "761", "771", "901", "902"};
  for (const char* c : kCategorias)
    if (TrimText(categoria) == c) return true;
  return false;
}

// Maps the schedule's TIPO digit to a weekday name, starting from 1 = Domingo. Any other value
// gives nullptr, and the schedule case then leaves the description untouched.
const char* DiaDaSemana(const std::string& tipo) {
  static const std::map<std::string, const char*> dias = {
      {"1", "Domingo"}, {"2", "Segunda"}, {"3", "Terça"}, {"4", "Quarta"},
      {"5", "Quinta"},  {"6", "Sexta"},   {"7", "Sabado"}};
  auto it = dias.find(TrimText(tipo));
  return it == dias.end() ? nullptr : it->second;
}

// What the shortcut selection found: whether the record exists, and the
// operation and receipt the single-record tab is prepared with.
struct TSelecaoAtalho {
  // Set once the record is located. eSocialEvento enables generation only when this is true.
  bool encontrado = false;
  // Enables the second and third items of rdgOperacao in eSocialEvento.
  bool temRecibo = false;
  // 1 means inclusion and 2 means alteration. eSocialEvento selects rdgOperacao item operacao - 1.
  int operacao = 1;
  // COD_REG of the history row whose receipt and protocol are loaded. 0 means there is none, and
  // nothing is loaded.
  int numeroHistorico = 0;
};

// Finds the record named by a shortcut code and its selection code, one
// group of shortcuts per method, and fills the single-record tab's fields.
class TLocalizadorAtalho {
 public:
  // sel_ refers to the form's mSelecao1 itself, so each lookup reads the selection as it is at
  // that moment. The locator is only used as a temporary inside eSocialEvento.
  TLocalizadorAtalho(TfrmeSocial& form, TSelecaoAtalho& s)
      : f_(form), dm_(form.DM()), s_(s), sel_(form.mSelecao1) {}

  // Dispatches on the shortcut code to one lookup group. Any code not listed leaves the selection
  // at its defaults: not found, inclusion, no receipt.
  void Busca(int atalho) {
    switch (atalho) {
      case 4:
      case 5:
      case 6:
      case 7:
      case 9:
      case 10:
      case 25:
        return Tabela(atalho);
      case 8:
      case 18:
      case 20:
      case 21:
      case 24:
        return Empregado(atalho);
      case 22:
      case 23:
      case 31:
      case 32:
        return EventoDoEmpregado(atalho);
      case 28:
      case 42:
      case 43:
      case 29:
      case 30:
      case 36:
        return SemVinculo(atalho);
      case 37:
      case 38:
      case 39:
      case 40:
      case 41:
        return Periodico(atalho);
      case 26:
      case 27:
      case 46:
      case 47:
        // Payroll shortcuts are prepared by the form itself. It receives the history number,
        // operation and receipt fields, and its result becomes the found flag.
        s_.encontrado = f_.PreparaFolhaDoTrabalhador(s_.numeroHistorico, s_.operacao, s_.temRecibo);
        return;
      default:
        return;
    }
  }

 private:
  // eSocialEvento presets these two boxes to the selection code and "Não Encontrado", so a lookup
  // that fails before writing them leaves those presets visible.
  void Descricao(const std::string& texto) { f_.edt_Evento_Individual_Descricao.Text = texto; }
  void Codigo(const std::string& texto) { f_.edt_Evento_Individual_Codigo.Text = texto; }

  // The record was found: the last receipted history row of the record
  // decides inclusion or alteration; an excluded record is included again.
  // A receipt counts only when it is of the same record type. `exclusao`
  // (when set) prepares the exclusion page for that event.
  void Encontrado(int tipoReg, const std::string& chave, const char* exclusao) {
    // The found flag is set before the history is checked. A record with no receipted history can
    // still be generated, as an inclusion with no receipt.
    s_.encontrado = true;
    // When no history row exists for this record type and key, the selection stays an inclusion.
    if (!f_.BuscaUltimoCD_Es_Hist(tipoReg, chave)) return;
    xbase::TTable& h = dm_.adst_ES_HIST();
    if (h.FieldByName("OPCAO").AsInteger() == 3) return;
    // When the history table has no TIPO_REG field this check is skipped, and the row counts
    // whatever its type.
    if (h.HasField("TIPO_REG") && h.FieldByName("TIPO_REG").AsInteger() != tipoReg) return;
    s_.operacao = 2;
    s_.temRecibo = true;
    // This row's COD_REG is what eSocialEvento later uses to load the receipt into the form and to
    // query the protocol.
    s_.numeroHistorico = static_cast<int>(h.FieldByName("COD_REG").AsInteger());
    // PreparaExclusao reads NR_RECIBO from adst_ES_HIST, which is still on the row checked above.
    // This is why it is called last.
    if (exclusao) f_.PreparaExclusao(exclusao);
  }

  // The employee of a code; false when there is none.
  bool Funcionario(const std::string& cod) {
    // The match is on the exact text. Callers pad with Preenchido where they need to; shortcuts
    // 18, 20 and 21 pass the selection as typed.
    return Localiza(dm_.adst_FUNCIONARIOS(), "CODIGO_FUN", TValue(cod));
  }
  // Reads whichever employee row the last Funcionario lookup left current.
  std::string NomeFuncionario() { return Texto(dm_.adst_FUNCIONARIOS(), "NOME_FUN"); }

  // Employer, establishment, lotação, job, item, schedule and process rows.
  void Tabela(int atalho) {
    // Each case locates its row, writes a description and passes a record type plus the row's key
    // text to Encontrado. No case prepares an exclusion page.
    switch (atalho) {
      case 4: {
        xbase::TTable& t = dm_.adst_FUNCAO();
        if (!Localiza(t, "COD_FUNC", TValue(sel_))) return;
        Descricao(Texto(t, "DESC_FUNC"));
        return Encontrado(48, Texto(t, "COD_FUNC"), nullptr);
      }
      case 5: {
        xbase::TTable& t = dm_.adst_S1020();
        // NO_REG is located by the selection's integer value, so "007" finds 7. The key passed on
        // is the field's own text.
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
        Descricao(Texto(t, "NRINSC"));
        return Encontrado(47, Texto(t, "NO_REG"), nullptr);
      }
      case 6: {
        // Found only when the establishment exists; the employer id field
        // keeps the employer's own number.
        xbase::TTable& t = dm_.adst_S1005();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
        Descricao(Texto(t, "NRINSC") + " - " + Texto(t, "INIVALID"));
        return Encontrado(57, Texto(t, "NO_REG"), nullptr);
      }
      case 7: {
        xbase::TTable& t = dm_.adst_EVENTOS();
        if (!Localiza(t, "CODIGO_EVE", TValue(sel_))) return;
        Descricao(Texto(t, "DESC_EVE"));
        return Encontrado(49, Texto(t, "CODIGO_EVE"), nullptr);
      }
      case 9: {
        xbase::TTable& t = dm_.adst_FOTABESC();
        if (!Localiza(t, "COD_ESC", TValue(sel_))) return;
        // When TIPO is not 1 to 7 the description keeps "Não Encontrado", yet the record is still
        // marked found.
        if (const char* dia = DiaDaSemana(Texto(t, "TIPO")))
          Descricao(std::string(dia) + " " + Texto(t, "ENT_01") + " " + Texto(t, "SAI_01"));
        return Encontrado(50, Texto(t, "COD_ESC"), nullptr);
      }
      // Processes skip Encontrado. They are always an alteration with a receipt, and the history
      // number comes from the row's CDES_REG. If CDES_REG is blank or not numeric, the number is 0
      // and eSocialEvento loads no receipt.
      case 10: {
        xbase::TTable& t = dm_.adst_ES_PROCJ();
        if (!Localiza(t, "COD_REG", TValue(Inteiro(sel_)))) return;
        s_.encontrado = true;
        s_.operacao = 2;
        s_.temRecibo = true;
        s_.numeroHistorico = static_cast<int>(Inteiro(Texto(t, "CDES_REG")));
        return Descricao(std::to_string(s_.numeroHistorico));
      }
      case 25: {
        // Found only when the employer row exists.
        xbase::TTable& t = dm_.adst_S1000();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
        Descricao(Texto(t, "NMRAZAO") + " - " + Texto(t, "NRINSC"));
        // Also copies the employer's name, tax class and legal nature into the form's employer
        // fields.
        f_.edt_EMPRESANOME.Text = Texto(t, "NMRAZAO");
        f_.edt_EMPRESA_CLASSTRIB.Text = Texto(t, "CLASSTRIB");
        f_.edt_EMPRESA_NATJURIDICA.Text = Texto(t, "NATJURID");
        return Encontrado(56, Texto(t, "NO_REG"), nullptr);
      }
    }
  }

  // Admission, preliminary admission, registration and contract changes, dismissal.
  void Empregado(int atalho) {
    if (atalho == 8) {
      // For example, "12" becomes "00012". That padded code is both the employee lookup and the
      // history key.
      const std::string cod = Preenchido(sel_, 5);
      if (!Funcionario(cod)) return;
      Descricao(NomeFuncionario());
      return Encontrado(51, cod, "S2200");
    }
    if (atalho == 24) {
      const std::string cod = Preenchido(sel_, 5);
      // A dismissal needs a termination row in FORECISA for the padded code before the employee is
      // looked up.
      if (!Localiza(dm_.adst_FORECISA(), "CODFUN_REC", TValue(cod))) return;
      if (!Funcionario(cod)) return;
      xbase::TTable& f = dm_.adst_FUNCIONARIOS();
      Codigo(Texto(f, "CODIGO_FUN"));
      Descricao(Texto(f, "NOME_FUN") + " -" + Texto(f, "DT_DEM"));
      return Encontrado(63, Texto(f, "CODIGO_FUN"), nullptr);
    }
    if (!Funcionario(sel_)) return;  // 18, 20, 21
    Descricao(NomeFuncionario());
    // 18 maps to 58 and "S2205", 20 to 78 and "S2190", and any other code (21) to 59 and "S2206".
    // The history key is the employee's stored CODIGO_FUN, not the selection text.
    const int tipo = atalho == 18 ? 58 : atalho == 20 ? 78 : 59;
    const char* rotulo = atalho == 18 ? "S2205" : atalho == 20 ? "S2190" : "S2206";
    Encontrado(tipo, Texto(dm_.adst_FUNCIONARIOS(), "CODIGO_FUN"), rotulo);
  }

  // Notice, leave, intermittent call and reinstatement rows of an employee.
  void EventoDoEmpregado(int atalho) {
    switch (atalho) {
      case 22: {
        xbase::TTable& t = dm_.adst_FOAVISOP();
        // The notice is found by the selection's integer, then the employee by the notice's
        // CODIGO_FUN. The code box and the history key are the employee's code, not the notice
        // number.
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
        const std::string cod = Texto(t, "CODIGO_FUN");
        if (!Funcionario(cod)) return;
        Codigo(cod);
        Descricao(NomeFuncionario() + " Dt. Aviso:" + Texto(t, "DTAVPRV"));
        return Encontrado(62, cod, "S2250");
      }
      case 23: {
        // Leave codes are padded to 6 digits, so "15" becomes "000015". That padded leave code is
        // shown and used as the history key.
        const std::string cod = Preenchido(sel_, 6);
        xbase::TTable& t = dm_.adst_FUNAFA();
        if (!Localiza(t, "CODIGO_AFA", TValue(cod))) return;
        if (!Funcionario(Texto(t, "CODFUN_AFA"))) return;
        Codigo(cod);
        Descricao(Texto(dm_.adst_FUNCIONARIOS(), "CODIGO_FUN") + " - " + NomeFuncionario() +
                  " Dt. Aviso:" + Texto(t, "DTINI_AFA") + " Cod.Afast:" + Texto(t, "CODAFA_AFA"));
        return Encontrado(64, cod, "S2230");
      }
      case 31: {
        // The group is switched to non-periodic before the lookup, so it changes even when nothing
        // is found. CarregaReciboRetificacao later reads this group.
        f_.rdgGrupo.ItemIndex = 1;
        const std::string cod = Preenchido(sel_, 5);
        xbase::TTable& t = dm_.adst_S2260();
        // The lookup uses the integer of the padded code, so the padding only affects the code
        // shown and the history key. For example, "31" is shown as "00031" and located as 31.
        if (!Localiza(t, "NO_REG", TValue(Inteiro(cod)))) return;
        if (!Funcionario(Preenchido(Texto(t, "CODIGO_FUN"), 5))) return;
        // The result is not checked. The lookup only moves FOTABESC to the schedule named by the
        // row.
        Localiza(dm_.adst_FOTABESC(), "COD_ESC", TValue(Texto(t, "COD_ESC")));
        Codigo(cod);
        Descricao(NomeFuncionario());
        return Encontrado(67, cod, "S2260");
      }
      case 32: {
        const std::string cod = Preenchido(sel_, 5);
        xbase::TTable& t = dm_.adst_S2298();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(cod)))) return;
        const std::string func = Preenchido(Texto(t, "CODIGO_FUN"), 5);
        if (!Funcionario(func)) return;
        Codigo(cod);
        Descricao(NomeFuncionario() + "(" + func + ") Turno: ");
        return Encontrado(68, cod, "S2298");
      }
    }
  }

  // Workers without an employment bond: the worker, a payment, a leave.
  void SemVinculo(int atalho) {
    // Leave codes (36) are padded to 6 digits and every other code in this group to 5.
    const std::string cod = Preenchido(sel_, atalho == 36 ? 6 : 5);
    if (atalho == 29 || atalho == 30) {
      // TSV payment events belong to the periodic group.
      f_.rdgGrupo.ItemIndex = 2;
      xbase::TTable& pg = dm_.adst_FOAUTONOMO();
      if (!Localiza(pg, "CODIGO_AUT", TValue(cod))) return;
      // The payment row names its worker in CODAUT_AUT. That value is padded to 5 digits to find
      // the worker row.
      const std::string trabalhador = Preenchido(Texto(pg, "CODAUT_AUT"), 5);
      xbase::TTable& t = dm_.adst_FOCADAUT();
      if (!Localiza(t, "CODCAD_AUT", TValue(trabalhador))) return;
      Codigo(cod);
      Descricao(Texto(t, "NOME_AUT") + "(" + trabalhador + ") Dt. Adm: " + Texto(pg, "DATA_ADM") +
                " Vr.:R$ " + f_.FormataValor(2, pg.FieldByName("VRSAL_AUT").AsFloat()));
      // 29 maps to 65 and "S1200", and 30 to 66 and "S1210". The history key is the payment code.
      return Encontrado(atalho == 29 ? 65 : 66, cod, atalho == 29 ? "S1200" : "S1210");
    }
    if (atalho == 36) {
      dm_.FechaTabela("adst_FUNAFA");
      xbase::TTable& t = dm_.adst_AUTAFA();
      if (!Localiza(t, "CODIGO_AFA", TValue(cod))) return;
      xbase::TTable& a = dm_.adst_FOCADAUT();
      // The worker is found by the leave's CODFUN_AFA exactly as stored, without padding.
      if (!Localiza(a, "CODCAD_AUT", TValue(Texto(t, "CODFUN_AFA")))) return;
      Codigo(cod);
      Descricao(Texto(a, "CODCAD_AUT") + " - " + Texto(a, "NOME_AUT") +
                " Dt. Aviso:" + Texto(t, "DTINI_AFA") + " Cod.Afast:" + Texto(t, "CODAFA_AFA"));
      return Encontrado(72, cod, "S2230");
    }
    f_.rdgGrupo.ItemIndex = 1;  // 28, 42, 43
    xbase::TTable& t = dm_.adst_FOCADAUT();
    if (!Localiza(t, "CODCAD_AUT", TValue(cod))) return;
    const std::string categoria = Texto(t, "CODCATEG");
    // A category outside the list shows the message and returns before Encontrado. The found flag
    // stays false, so generation stays disabled.
    if (!CategoriaTSV(categoria)) {
      f_.Prompt().Informa(" Trabalhador TSV com Categoria: " + categoria + "\r\r\r" +
                          " Não pode enviar Evento S-2300/S-2306/S-2399.");
      return;
    }
    Descricao(Texto(t, "NOME_AUT") + " Categoria: " + categoria);
    // 28 maps to 61 and "S2300", 42 to 79 and "S2306", and 43 to 80 and "S2399".
    const int tipo = atalho == 28 ? 61 : atalho == 42 ? 79 : 80;
    const char* rotulo = atalho == 28 ? "S2300" : atalho == 42 ? "S2306" : "S2399";
    Encontrado(tipo, cod, rotulo);
  }

  // The periodic events prepared from their own tables (S-1250 to S-1300).
  void Periodico(int atalho) {
    f_.rdgGrupo.ItemIndex = 2;
    // The code is normalised through its integer, so "0012" becomes "12" and non-numeric text
    // becomes "0". That text is both the code shown and the history key.
    const std::string cod = std::to_string(Inteiro(sel_));
    Codigo(cod);
    // When the form's periodic preparation returns false, the selection stays not found.
    if (!f_.PreparaPeriodicoDeTabela(cod)) return;
    static const std::map<int, std::pair<int, const char*>> tipos = {{37, {73, "S1270"}},
                                                                     {38, {74, "S1280"}},
                                                                     {39, {75, "S1300"}},
                                                                     {40, {76, "S1250"}},
                                                                     {41, {77, "S1260"}}};
    // at() would throw for a code missing from the map, but Busca only sends 37 to 41 here, and
    // all five are present.
    Encontrado(tipos.at(atalho).first, cod, tipos.at(atalho).second);
  }

  TfrmeSocial& f_;
  TDMeSocial& dm_;
  TSelecaoAtalho& s_;
  const std::string& sel_;
};

}  // namespace

// The titles here repeat those in the shortcut registry (kAtalhos), so a title changed in one
// place and not the other makes the two disagree. An unlisted code gives an empty string.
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
    // Generation is disabled first and re-enabled only when the locator finds the record. A failed
    // lookup or an exception therefore leaves it off.
    btnGerar.Enabled = false;
    PagCont_Eventos[peIndividual].TabVisible = true;
    PagCont_Eventos[peIndividual].Caption = sEvento;
    PagCont_Eventos.ActivePageIndex = peIndividual;
    lb_Evento_Individual.Caption = sEvento + ":";
    edt_Evento_Individual_Codigo.Text = mSelecao1;
    edt_Evento_Individual_Descricao.Text = "Não Encontrado";

    TSelecaoAtalho s;
    // The locator fills s through its reference. The form's description, code and employer boxes
    // are written during the search itself.
    TLocalizadorAtalho(*this, s).Busca(iAtalho);

    // Returns at once for a history number of 0, which is the value for every inclusion.
    CarregaReciboRetificacao(s.numeroHistorico);
    if (s.numeroHistorico > 0) {
      xbase::TQuery& q = dm_.adsq_Consulta_Protocolo_ES_HIST();
      q.Close();
      // Looks up the protocol of the same history row. PROTOCOLO is shown only when the query
      // returns a row.
      q.ParamByName("xCodigoREg") = TValue(static_cast<int64_t>(s.numeroHistorico));
      q.Open();
      if (!q.Eof()) edProtocolo.Text = TrimText(q.FieldByName("PROTOCOLO").AsString());
    }
    // Operation 1 selects item 0 (inclusion) and operation 2 selects item 1.
    rdgOperacao.ItemIndex = s.operacao - 1;
    // Without a receipt, items 1 and 2 are disabled, so only inclusion can be chosen.
    rdgOperacao.SetItemEnabled(1, s.temRecibo);
    rdgOperacao.SetItemEnabled(2, s.temRecibo);
    if (s.encontrado) {
      bEvento_Individual = true;
      btnGerar.Enabled = true;
    }
  } catch (const std::exception& e) {
    // Any std::exception from the search or the receipt loading is shown, and then
    // FechaComMensagem is called with an empty text.
    MostraSituacaoAtipica(e);
    FechaComMensagem("");
  }
}

void TfrmeSocial::PreparaExclusao(const std::string& evento) {
  // When several combo items carry the same text, the loop keeps the last one.
  int escolhido = -1;
  for (size_t i = 0; i < cbEvento.Items.size(); ++i)
    if (cbEvento.Items[i] == evento) escolhido = static_cast<int>(i);
  // When no item matches, the user is told and the combo's current selection is kept. The receipt
  // and documents are still filled.
  if (escolhido < 0) {
    prompt_.Informa("Não foi configurado o Evento 3000 com o Tipo de Evento");
  } else {
    cbEvento.ItemIndex = escolhido;
  }
  xbase::TTable& h = dm_.adst_ES_HIST();
  // Reads the history row Encontrado just checked. The result is empty if the table is past its
  // end.
  const std::string recibo =
      h.Eof() ? std::string() : TrimText(h.FieldByName("NR_RECIBO").AsString());
  edRetificador.Text = recibo;
  edRecibo.Text = recibo;
  // Workers without an employment bond carry their own CPF and NIS.
  static const int tsv[] = {28, 29, 30, 36, 42, 43};
  bool semVinculo = false;
  // Shortcuts 28, 29, 30, 36, 42 and 43 take CPF and NIS from the worker-without-bond table. Every
  // other shortcut takes them from the employee table, in both cases at the row the locator left
  // current.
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
  // Does nothing for a number of 0 or below, or when no history row has that COD_REG.
  if (numeroHistorico <= 0) return;
  xbase::TTable& h = dm_.adst_ES_HIST();
  if (!h.Locate({"COD_REG"}, {TValue(static_cast<int64_t>(numeroHistorico))})) return;
  const std::string recibo = TrimText(h.FieldByName("NR_RECIBO").AsString());
  edRetificador.Text = recibo;
  edRecibo.Text = recibo;
  const int a = iAtalho;
  // Shortcuts 8, 18 to 24, 26 to 30 and 36 always tick rectification. Any other shortcut ticks it
  // only when rdgGrupo is 1 or 2. For example, 31 sets the group to 1 and is ticked, while 5 is
  // ticked only if the group was already 1 or 2.
  const bool naoTabela = a == 8 || (a >= 18 && a <= 24) || (a >= 26 && a <= 30) || a == 36;
  if (naoTabela || rdgGrupo.ItemIndex == 1 || rdgGrupo.ItemIndex == 2)
    chb_Retificacao.Checked = true;
}

void TfrmeSocial::ChecaTrocaAtalho() {
  xbase::TTable& h = dm_.adst_ES_HIST();
  // Moves to the last history row. An empty table stays at Eof, and the method returns.
  h.Last();
  if (h.Eof()) return;
  // A last row that has a protocol but no return code marks a pending protocol query. The flag is
  // only ever set here, never cleared.
  if (!ChecaVazio(h.FieldByName("PROTOCOLO").AsString()) &&
      ChecaVazio(h.FieldByName("COD_RET").AsString()))
    bConsultaProtocoloPendente = true;
}
