/*
 * Stateless text, number and date helpers for the application, plus the worker-category list and
 * two thin prompt wrappers. Helpers that count or cut characters first split the UTF-8 text into
 * code points (Caracteres) and rebuild the wanted slice from them (Junta), so a cut never falls
 * inside a multi-byte character. The number formatters pad fixed-point text in front with
 * PreencheFrente. FormataValor formats under the regional settings from AjustaFormatos, which it
 * builds once on its first call. SelecionaCategoria shows ListaCategorias to the user and reads
 * the leading three-digit code of the chosen line.
 */
#include "app/core/funcoes_esocial.h"

#include <algorithm>

#include "app/core/prompt.h"
#include "foundation/util/code_page.h"
#include "foundation/util/format_settings.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// Decodes the whole text into code points. NextCodePoint moves pos past each one, and that is what
// ends the loop.
std::vector<char32_t> Caracteres(std::string_view texto) {
  std::vector<char32_t> out;
  size_t pos = 0;
  while (pos < texto.size()) out.push_back(NextCodePoint(texto, pos));
  return out;
}

// Re-encodes code points [inicio, fim) as UTF-8. An end past the vector is clamped, so callers may
// ask for more than there is: Junta(cps, 2, 10) on 4 code points gives points 2 and 3.
std::string Junta(const std::vector<char32_t>& cps, size_t inicio, size_t fim) {
  std::string out;
  for (size_t i = inicio; i < fim && i < cps.size(); ++i) AppendUTF8(out, cps[i]);
  return out;
}

// Pads by character count (Tamanho), not by bytes. A text already as wide as largura, or wider,
// comes back unchanged and is never cut.
std::string PreencheFrente(std::string texto, int largura, char preenchimento) {
  int falta = largura - Tamanho(texto);
  if (falta > 0) texto.insert(0, static_cast<size_t>(falta), preenchimento);
  return texto;
}

}  // namespace

std::string LimpaPontuacao(std::string_view texto) {
  return RemoveChars(texto, ".: ,/-");
}

// Each code point found in de is replaced by the ASCII letter at the same index of para, and any
// other code point is copied back as UTF-8. Both tables are built once. They must keep the same
// length (50 each), or an index found in de could run past the end of para.
std::string LimpaAcentos(std::string_view texto) {
  static const std::vector<char32_t> de =
      Caracteres("áéíóúàèìòùâêîôûäëïöüãõñçÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇµ€");
  static const std::string para = "aeiouaeiouaeiouaeiouaoncAEIOUAEIOUAEIOUAEIOUAONCAC";
  std::string out;
  for (char32_t c : Caracteres(texto)) {
    auto it = std::find(de.begin(), de.end(), c);
    if (it != de.end()) {
      out += para[static_cast<size_t>(it - de.begin())];
    } else {
      AppendUTF8(out, c);
    }
  }
  return out;
}

std::string SomenteNumeros(std::string_view texto) {
  return OnlyDigits(texto);
}

std::string Maiusculas(std::string_view texto) {
  return UpperCaseAscii(texto);
}

int Tamanho(std::string_view texto) {
  return static_cast<int>(UTF8Length(texto));
}

// A negative n counts as 0 and gives an empty text. An n beyond the length gives the whole text,
// through Junta's clamping.
std::string Esquerda(std::string_view texto, int n) {
  return Junta(Caracteres(texto), 0, static_cast<size_t>(std::max(n, 0)));
}

std::string Direita(std::string_view texto, int n) {
  auto cps = Caracteres(texto);
  if (n < 0) n = 0;
  // When n is at or above the character count, the original text is returned as it is:
  // Direita("abc", 5) gives "abc".
  if (static_cast<size_t>(n) >= cps.size()) return std::string(texto);
  return Junta(cps, cps.size() - static_cast<size_t>(n), cps.size());
}

std::string Copia(std::string_view texto, int posicao, int n) {
  auto cps = Caracteres(texto);
  // A position below 1 is moved to 1, so Copia("abcde", 0, 2) gives "ab". A start past the end
  // gives an empty text, through Junta.
  if (posicao < 1) posicao = 1;
  if (n <= 0) return {};
  size_t inicio = static_cast<size_t>(posicao - 1);
  return Junta(cps, inicio, inicio + static_cast<size_t>(n));
}

std::string Espacos(int n) {
  return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string();
}

// FormataNumeroZeros(3.5, 6, 2) gives "3.50", which is padded to "003.50". A negative decimais
// counts as 0.
std::string FormataNumeroZeros(double numero, int largura, int decimais) {
  return PreencheFrente(FormatFixed(numero, std::max(decimais, 0), '.'), largura, '0');
}

std::string FormataNumeroEspacos(double numero, int largura, int decimais) {
  return PreencheFrente(FormatFixed(numero, std::max(decimais, 0), '.'), largura, ' ');
}

// The digit is turned into text and put in front of the trimmed text, one copy at a time, until
// the text reaches largura characters. A longer text is kept whole. Example: PreencheEsquerda("
// 42", 5, 0) gives "00042".
std::string PreencheEsquerda(std::string_view texto, int largura, int digito) {
  std::string fill = std::to_string(digito);
  std::string out = TrimText(texto);
  while (Tamanho(out) < largura) out.insert(0, fill);
  return out;
}

// Reads only the first byte, so a multi-byte UTF-8 character gives its lead byte, not its code
// point.
int CodigoCaractere(std::string_view texto) {
  return texto.empty() ? 0 : static_cast<unsigned char>(texto[0]);
}

// Moves to the first day of the next month, rolling December over to January of the next year,
// then steps back one day. Any time of day is dropped. February of a leap year gives the 29th, and
// December gives the 31st.
TDateTime UltimoDiaMes(TDateTime data) {
  int ano, mes, dia;
  data.DecodeDate(ano, mes, dia);
  if (++mes > 12) {
    mes = 1;
    ++ano;
  }
  return TDateTime(TDateTime::FromDate(ano, mes, 1).value - 1);
}

// Starts from the start-up settings, so every other field stays as the system gives it. Only the
// date format, the separators and the century window are overridden.
TFormatSettings AjustaFormatos() {
  TFormatSettings f = StartupFormatSettings();
  f.ShortDateFormat = "dd/mm/yyyy";
  f.DateSeparator = '/';
  f.DecimalSeparator = ',';
  f.ThousandSeparator = '.';
  f.TwoDigitYearCenturyWindow = 50;
  return f;
}

std::string FormataValor(int seletor, double valor) {
  // Built once, on the first call. Under these settings the mask's "," and "." come out as "." for
  // thousands and "," for decimals: selector 2 with 1234.5 gives "1.234,50".
  static const TFormatSettings formatos = AjustaFormatos();
  const char* mascara;
  switch (seletor) {
    case 0:
      mascara = "###,###,##0";
      break;
    case 1:
      mascara = "###,###,##0.0";
      break;
    case 2:
      mascara = "###,###,##0.00";
      break;
    case 3:
      mascara = "###,###,##0.000";
      break;
    case 4:
    case 5:
      mascara = "###,###,##0.0000";
      break;
    default:
      mascara = "###,###,##0.00000000";
  }
  return FormatFloatMask(mascara, valor, formatos);
}

std::string TextoSituacaoAtipica(std::string_view mensagem) {
  // Three carriage returns separate the heading from the message. TGanchos::LinhaDeLog folds such
  // a run into a single " | " when the text is logged.
  return "Situação Atípica encontrado no Sistema\r\r\r" + std::string(mensagem);
}

const std::vector<std::string>& ListaCategorias() {
  // Built once, on the first call. Each entry starts with its three-digit code and a space, and
  // SelecionaCategoria reads that code back.
  static const std::vector<std::string> categorias = {
      "101 Empregado - Geral, inclusive o empregado público da administração direta ou indireta "
      "contratado pela CLT.",
      "102 Empregado - Trabalhador Rural por Pequeno Prazo da Lei 11.718/2008",
      "103 Empregado - Aprendiz",
      "104 Empregado - Doméstico",
      "105 Empregado - contrato a termo firmado nos termos da Lei 9601/98",
      "106 Trabalhador Temporário - contrato nos termos da Lei 6.019/74",
      "111 Empregado - contrato de trabalho intermitente",
      "201 Trabalhador Avulso Portuário",
      "202 Trabalhador Avulso Não Portuário",
      "301 Servidor Público Titular de Cargo Efetivo, Magistrado, Ministro de Tribunal de Contas, "
      "Conselheiro de Tribunal de Contas e Membro do Ministério Público",
      "302 Servidor Público Ocupante de Cargo exclusivo em comissão",
      "303 Agente Político",
      "305 Servidor Público indicado para conselho ou órgão deliberativo, na condição de "
      "representante do governo, órgão ou entidade da administração pública.",
      "306 Servidor Público Temporário, sujeito a regime administrativo especial definido em lei "
      "própria",
      "307 Militar efetivo",
      "308 Conscrito",
      "309 Agente Público - Outros",
      "401 Dirigente Sindical - informação prestada pelo Sindicato",
      "410 Trabalhador cedido - informação prestada pelo Cessionário",
      "701 Contribuinte individual - Autônomo em geral, exceto se enquadrado em uma das demais "
      "categorias de contribuinte individual",
      "711 Contribuinte individual - Transportador autônomo de passageiros",
      "712 Contribuinte individual - Transportador autônomo de carga",
      "721 Contribuinte individual - Diretor não empregado, com FGTS",
      "722 Contribuinte individual - Diretor não empregado, sem FGTS",
      "723 Contribuinte individual - empresários, sócios e membro de conselho de administração ou "
      "fiscal",
      "731 Contribuinte individual - Cooperado que presta serviços por intermédio de Cooperativa "
      "de Trabalho",
      "734 Contribuinte individual - Transportador Cooperado que presta serviços por intermédio de "
      "cooperativa de trabalho",
      "738 Contribuinte individual - Cooperado filiado a Cooperativa de Produção",
      "741 Contribuinte individual - Microempreendedor Individual",
      "751 Contribuinte individual - magistrado classista temporário da Justiça do Trabalho ou da "
      "Justiça Eleitoral que seja aposentado de qualquer regime previdenciário",
      "761 Contribuinte individual - Associado eleito para direção de Cooperativa, associação ou "
      "entidade de classe de qualquer natureza ou finalidade, bem como o síndico ou administrador "
      "...",
      "771 Contribuinte individual - Membro de conselho tutelar, nos termos da Lei nº 8.069, de 13 "
      "de julho de 1990",
      "781 Ministro de confissão religiosa ou membro de vida consagrada, de congregação ou de "
      "ordem religiosa",
      "901 Estagiário",
      "902 Médico Residente",
      "903 Bolsista, nos termos da lei 8958/1994",
      "904 Participante de curso de formação, como etapa de concurso público, sem vínculo de "
      "emprego/estatutário",
      "905 Atleta não profissional em formação que receba bolsa",
  };
  return categorias;
}

bool Confirma(TPrompt& prompt, const std::string& texto) {
  return prompt.Confirma(texto);
}

std::string EscolheNaLista(TPrompt& prompt, const std::string& titulo, const std::string& rotulo,
                           const std::vector<std::string>& itens) {
  return prompt.EscolheNaLista(titulo, rotulo, itens);
}

int SelecionaCategoria(TPrompt& prompt) {
  const auto& linhas = ListaCategorias();
  std::string escolha =
      EscolheNaLista(prompt, " Selecione o tipo da Categoria: ", "Categoria: ", linhas);
  // Only an exact entry of the list counts. Any other text, a cancel included, gives 0 before stoi
  // could fail on it. Otherwise the first three characters are the code: "103 Empregado -
  // Aprendiz" gives 103.
  if (std::find(linhas.begin(), linhas.end(), escolha) == linhas.end()) return 0;
  return std::stoi(escolha.substr(0, 3));
}

bool Checa_Categoria_TSV(const std::string& sCategoria) {
  // Compares the exact text, so a code with blanks around it, such as "701 ", does not match.
  return sCategoria == "701" || sCategoria == "711" || sCategoria == "712";
}

bool ChecaVazio(std::string_view texto) {
  // Punctuation and blanks are dropped before the trim, so "./- :" counts as empty, while " 12/ "
  // does not.
  return TrimView(LimpaPontuacao(texto)).empty();
}
