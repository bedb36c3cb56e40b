#include "foundation/xml/gerador.h"

#include "foundation/util/code_page.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"
#include "foundation/xml/campo_formatado.h"

namespace {

constexpr std::string_view kNenhumValor = "Nenhum valor informado";
constexpr std::string_view kMenorQueMinimo = "Tamanho menor que o mínimo permitido";
constexpr std::string_view kMaiorQueMaximo = "Tamanho maior que o máximo permitido";
constexpr std::string_view kConteudoInvalido = "Conteúdo inválido";

// texto.find(entrada) for the group path's entries ("<name>"): every entry starts with '<',
// so each one is told by its next character before the whole entry is compared.
std::size_t Procurar(std::string_view texto, std::string_view entrada) {
  const std::size_t n = entrada.size();
  if (n < 2) return texto.find(entrada);
  for (std::size_t p = texto.find(entrada[0]); p != std::string_view::npos && p + n <= texto.size();
       p = texto.find(entrada[0], p + 1))
    if (texto[p + 1] == entrada[1] && texto.compare(p, n, entrada) == 0) return p;
  return std::string_view::npos;
}

}  // namespace

void TGerador::wGrupo(std::string_view TAG, std::string_view ID, bool Identar) {
  bool closing = !TAG.empty() && TAG.front() == '/';
  if (!closing) {
    TagNivel += '<';
    TagNivel += TAG;
    TagNivel += '>';
  }
  if (closing && TAG.substr(1, 3) == "det") {
    // Detail groups repeat; closing one cuts every deeper entry with it.
    std::size_t p = Procurar(TagNivel, "<det");
    if (p != std::string::npos) TagNivel.erase(p);
  } else if (!TAG.empty()) {
    // Reused: a document writes hundreds of groups.
    thread_local std::string entry;
    entry.clear();
    entry += '<';
    entry += TAG.substr(1);
    entry += '>';
    std::size_t p = Procurar(TagNivel, entry);
    if (p != std::string::npos) TagNivel.erase(p, entry.size());
  }

  if (Identar && closing) --Opcoes.NivelIdentacao;
  EscreverIdentacao();
  ArquivoFormatoXML += '<';
  ArquivoFormatoXML += TAG;
  ArquivoFormatoXML += '>';
  if (Opcoes.IdentarXML) ArquivoFormatoXML += "\r\n";
  if (Identar && !closing) ++Opcoes.NivelIdentacao;
}

void TGerador::wCampo(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int16_t min,
                      int16_t max, int16_t ocorrencias, const TVariant& valor,
                      std::string_view Descricao, bool ParseTextoXML, std::string_view Atributo) {
  ID = TrimView(ID);
  TAG = TrimView(TAG);
  Atributo = TrimView(Atributo);
  const TCampoFormatado campo = FormatarCampo(Tipo, valor, min, max, ocorrencias, Opcoes);
  VerificarCampo(campo, ID, TAG, ocorrencias, valor, Descricao);
  if (Opcoes.SomenteValidar) return;
  if (ocorrencias == 1 && campo.vazio) {
    EscreverCampoVazio(TAG, Atributo);
  } else if (ocorrencias == 1 || !campo.vazio) {
    EscreverCampo(TAG, Atributo, campo.Texto(), ParseTextoXML);
  }
}

void TGerador::VerificarCampo(const TCampoFormatado& campo, std::string_view ID,
                              std::string_view TAG, int16_t ocorrencias, const TVariant& valor,
                              std::string_view Descricao) {
  auto comValor = [&](std::string_view alerta) {
    std::string linha(alerta);
    linha += " [";
    linha += valor.AsString();
    linha += ']';
    return linha;
  };
  if (campo.conteudo == TCampoFormatado::TConteudo::NaoNumerico)
    wAlerta(ID, TAG, Descricao, kConteudoInvalido);
  if (campo.conteudo == TCampoFormatado::TConteudo::NaoConvertido)
    wAlerta(ID, TAG, Descricao, comValor(kConteudoInvalido));

  // Lengths count characters; plain ASCII needs no decoding.
  auto tamanho = static_cast<int>(UTF8Length(campo.Texto()));
  std::string_view alerta;
  if (ocorrencias == 1 && campo.vazio && campo.minimo > 0) {
    alerta = kNenhumValor;
  } else if (tamanho < campo.minimo && tamanho >= 2) {
    alerta = kMenorQueMinimo;
  }
  // An optional field that counts as empty is not written: its text has no
  // length to exceed.
  if (tamanho > campo.maximo && !(campo.vazio && ocorrencias != 1)) alerta = kMaiorQueMaximo;
  if (alerta.empty()) return;
  const bool semValor = alerta == kNenhumValor || campo.vazio;
  wAlerta(ID, TAG, Descricao, semValor ? std::string(alerta) : comValor(alerta));
}

void TGerador::EscreverIdentacao() {
  if (Opcoes.IdentarXML && Opcoes.NivelIdentacao > 0)
    ArquivoFormatoXML.append(
        static_cast<std::size_t>(Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao), ' ');
}

void TGerador::EscreverCampoVazio(std::string_view TAG, std::string_view Atributo) {
  std::string& out = ArquivoFormatoXML;
  EscreverIdentacao();
  out += '<';
  out += TAG;
  if (!Atributo.empty() && !Opcoes.IdentarXML) {
    out += ' ';
    out += Atributo;
  }
  if (Opcoes.TagVaziaNoFormatoResumido) {
    out += "/>";
  } else {
    out += "></";
    out += TAG;
    out += '>';
  }
  if (Opcoes.IdentarXML) out += "\r\n";
}

void TGerador::EscreverCampo(std::string_view TAG, std::string_view Atributo,
                             std::string_view texto, bool ParseTextoXML) {
  std::string& out = ArquivoFormatoXML;
  EscreverIdentacao();
  out += '<';
  out += TAG;
  if (!Atributo.empty()) {
    out += ' ';
    out += Atributo;
  }
  out += '>';
  if (ParseTextoXML) {
    AppendFilteredXmlText(out, Opcoes.RetirarEspacos, texto, Opcoes.RetirarAcentos, true, ";");
  } else {
    out += texto;
  }
  out += "</";
  out += TAG;
  out += '>';
  if (Opcoes.IdentarXML) out += "\r\n";
}

void TGerador::wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                       std::string_view Alerta) {
  if (TrimView(Alerta).empty()) return;
  // One pass over the template, so a placeholder inside a value stays text.
  static constexpr std::string_view kTagNivel = "%TAGNIVEL%", kTag = "%TAG%", kId = "%ID%",
                                    kMsg = "%MSG%", kDescricao = "%DESCRICAO%";
  std::string_view formato = Opcoes.FormatoAlerta;
  std::string linha;
  linha.reserve(formato.size() + TagNivel.size() + Alerta.size() + Descricao.size() + 16);
  std::size_t i = 0;
  while (i < formato.size()) {
    std::string_view rest = formato.substr(i);
    if (rest.front() == '%') {
      if (rest.starts_with(kTagNivel)) {
        linha += TagNivel;
        i += kTagNivel.size();
        continue;
      }
      if (rest.starts_with(kTag)) {
        linha += TAG;
        i += kTag.size();
        continue;
      }
      if (rest.starts_with(kId)) {
        linha += ID;
        i += kId.size();
        continue;
      }
      if (rest.starts_with(kMsg)) {
        linha += Alerta;
        i += kMsg.size();
        continue;
      }
      if (rest.starts_with(kDescricao)) {
        linha += TrimView(Descricao);
        i += kDescricao.size();
        continue;
      }
    }
    linha += rest.front();
    ++i;
  }
  ListaDeAlertas.push_back(std::move(linha));
}
