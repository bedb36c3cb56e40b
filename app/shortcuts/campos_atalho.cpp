// The shortcuts' row fields and look-ups (campos_atalho.h).

#include "app/shortcuts/campos_atalho.h"

#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/window/ambiente_atalho.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/errors.h"

namespace localizacao {

using xbase::TValue;

// Date ('D') and timestamp ('T') fields print as dd/mm/yyyy, and a zero or negative date value
// prints as empty. Other fields print as trimmed text.
std::string Texto(xbase::TTable& t, const char* nome) {
  if (t.Eof() || !t.HasField(nome)) return {};
  xbase::TField f = t.FieldByName(nome);
  if (f.Def().type == 'D' || f.Def().type == 'T') {
    const TDateTime d = f.AsDateTime();
    return d.value <= 0 ? std::string() : FormatDateMask(d, "dd/mm/yyyy");
  }
  return TrimText(f.AsString());
}

// Shows the amount with two decimals. A field whose content fails conversion to a number is shown
// as its text through Texto.
std::string Valor(TJanelaAtalho& janela, xbase::TTable& t, const char* nome) {
  try {
    return janela.FormataValor(2, t.FieldByName(nome).AsFloat());
  } catch (const xbase::EConversionError&) {
    return Texto(t, nome);
  }
}

int64_t Inteiro(const std::string& texto) {
  int64_t n = 0;
  TryTextToInt(TrimText(texto), n);
  return n;
}

// For example, "42" with largura 5 gives "00042". Text that is not a number is padded as 0.
std::string Preenchido(const std::string& codigo, int largura) {
  return FormataNumeroZeros(static_cast<double>(Inteiro(codigo)), largura, 0);
}

bool Localiza(xbase::TTable& t, const char* campo, const TValue& valor) {
  return t.Locate({campo}, {valor});
}

// The query is positioned only after the table row is found. The return value is the table's
// result, and the query's own result is ignored.
bool LocalizaTambemNaConsulta(xbase::TTable& t, xbase::TQuery& q, const char* campo,
                              const TValue& valor) {
  if (!Localiza(t, campo, valor)) return false;
  TDMeSocial::LocalizaNaConsulta(q, campo, valor);
  return true;
}

}  // namespace localizacao
