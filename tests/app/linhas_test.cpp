// A memo's lines beyond those kept in memory: kept in an unlinked private file
// of the temporary folder and read back by index and in order, rewritten,
// cleared, copied; and kept in memory when the file cannot be made or written.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/core/controles.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMuitas = 3 * TLinhas::kEmMemoria + TLinhas::kLoteArquivo + 7;

// Varied lines: empty ones, accents, a break inside, and one longer than the
// file's read window.
std::string Linha(int i) {
  if (i % 97 == 0) return {};
  if (i == 1500) return std::string(size_t{200} * 1024, 'x') + "fim";
  std::string l = "linha " + std::to_string(i) + " ação";
  if (i % 31 == 0) l += "\rcom quebra";
  return l + std::string(static_cast<size_t>(i % 50), '.');
}

// TMPDIR pointed elsewhere for one test.
class TPastaTemporaria {
 public:
  explicit TPastaTemporaria(const fs::path& pasta) {
    if (const char* v = std::getenv("TMPDIR")) anterior_ = v, tinha_ = true;
    ::setenv("TMPDIR", pasta.c_str(), 1);
  }
  ~TPastaTemporaria() {
    if (tinha_)
      ::setenv("TMPDIR", anterior_.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

 private:
  std::string anterior_;
  bool tinha_ = false;
};

// The files this process holds open in `pasta`: permission bits and size.
struct TAberto {
  unsigned modo;
  off_t tamanho;
};
std::vector<TAberto> ArquivosAbertosEm(const fs::path& pasta) {
  std::vector<TAberto> abertos;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code erro;
    const fs::path alvo = fs::read_symlink(e.path(), erro);
    if (erro || alvo.parent_path() != fs::canonical(pasta)) continue;
    struct stat st {};
    if (::stat(e.path().c_str(), &st) == 0) abertos.push_back({st.st_mode & 07777u, st.st_size});
  }
  return abertos;
}

void EsperaLinhas(const TLinhas& m, int n, int rescrita = -1, const std::string& texto = {}) {
  ASSERT_EQ(m.Count(), n);
  auto esperada = [&](int i) { return i == rescrita ? texto : Linha(i); };
  for (int i = n - 1; i >= 0; --i) ASSERT_EQ(m[i], esperada(i)) << "linha " << i;
  int i = 0;
  for (const std::string& l : m) ASSERT_EQ(l, esperada(i++)) << "linha " << i - 1;
  EXPECT_EQ(i, n);
  EXPECT_EQ(m.Last(), esperada(n - 1));
}

TEST(Linhas, AsAntigasVaoParaUmArquivoSemNomeEVoltamPorIndiceEEmOrdem) {
  kvtest::ScratchDir pasta("linhas");
  const TPastaTemporaria tmp(pasta.path());
  TLinhas m;
  for (int i = 0; i < kMuitas; ++i) m.Add(Linha(i));

  // One file, open but with no name in the folder, readable by this user only.
  const auto abertos = ArquivosAbertosEm(pasta.path());
  ASSERT_EQ(abertos.size(), 1u);
  EXPECT_EQ(abertos[0].modo, 0600u);
  EXPECT_GT(abertos[0].tamanho, 200 * 1024);
  EXPECT_TRUE(fs::is_empty(pasta.path()));
  EsperaLinhas(m, kMuitas);
  EXPECT_EQ(m[3], m[3]);
  EXPECT_NE(m[1], m[2]);
  const std::vector<std::string> finais(m.begin() + (kMuitas - 3), m.end());
  EXPECT_EQ(finais,
            (std::vector<std::string>{Linha(kMuitas - 3), Linha(kMuitas - 2), Linha(kMuitas - 1)}));

  // Clear lets go of the file; the memo is then used again from the start.
  m.Clear();
  EXPECT_TRUE(m.Empty());
  EXPECT_TRUE(ArquivosAbertosEm(pasta.path()).empty());
  for (int i = 0; i < kMuitas; ++i) m.Add(Linha(i));
  EsperaLinhas(m, kMuitas);
}

TEST(Linhas, ReescreveLinhasAntigasERecentesSemMudarACopia) {
  kvtest::ScratchDir pasta("linhas");
  const TPastaTemporaria tmp(pasta.path());
  TLinhas m;
  for (int i = 0; i < kMuitas; ++i) m.Add(Linha(i));
  const TLinhas copia = m;

  for (int i : {5, 1500, kMuitas - 1}) {
    m.Set(i, "primeira " + std::to_string(i));
    m.Set(i, "nova " + std::to_string(i));
  }
  for (int i : {5, 1500, kMuitas - 1}) EXPECT_EQ(m[i], "nova " + std::to_string(i));
  EXPECT_EQ(m[4], Linha(4));
  EXPECT_EQ(m[6], Linha(6));
  EsperaLinhas(copia, kMuitas);

  // A search from the end sees every line once, with the new texts.
  int vistas = 0;
  EXPECT_TRUE(m.AlgumaDeTras([&](std::string_view l) { return ++vistas, l == "nova 5"; }));
  EXPECT_EQ(vistas, kMuitas - 5);
  EXPECT_FALSE(m.AlgumaDeTras([](std::string_view l) { return l == Linha(5); }));
  EXPECT_TRUE(copia.AlgumaDeTras([](std::string_view l) { return l == Linha(5); }));

  // The lines added after a rewrite still come back in order.
  m.Set(7, Linha(7) + "!");
  for (int i = kMuitas; i < kMuitas + TLinhas::kEmMemoria; ++i) m.Add(Linha(i));
  EXPECT_EQ(m[7], Linha(7) + "!");
  EXPECT_EQ(m[kMuitas + 5], Linha(kMuitas + 5));
  m.Clear();
  EsperaLinhas(copia, kMuitas);
}

// A text splits at "\r\n", "\n" and a lone "\r"; empty lines count, a last
// line without its break too, and a break at the very end opens no line.
TEST(Linhas, TextoPartidoNasQuebras) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> casos = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb\n", {"a", "", "b"}},
      {"\n\r", {"", ""}},
      {"\r\n", {""}},
      {"x\n\ny", {"x", "", "y"}},
      {"a\nb\rc\n\rd\r", {"a", "b", "c", "", "d"}},
      {"\r\r\n\n", {"", "", ""}},
  };
  for (const auto& [texto, linhas] : casos) {
    TLinhas m;
    m.Add("descartada");
    m.SetText(texto);
    ASSERT_EQ(m.Count(), static_cast<int>(linhas.size())) << texto;
    for (int i = 0; i < m.Count(); ++i) EXPECT_EQ(m[i], linhas[static_cast<size_t>(i)]) << texto;
  }
}

TEST(Linhas, TextoIdaEVoltaAtravesDasLinhasGuardadas) {
  kvtest::ScratchDir pasta("linhas");
  const TPastaTemporaria tmp(pasta.path());
  std::string texto;
  for (int i = 0; i < kMuitas; ++i) texto += "t" + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
  TLinhas m;
  m.Add("descartada");
  m.SetText(texto);
  ASSERT_EQ(m.Count(), kMuitas);
  EXPECT_EQ(m[0], "t0");
  EXPECT_EQ(m[kMuitas - 1], "t" + std::to_string(kMuitas - 1));
  std::string esperado;
  for (int i = 0; i < kMuitas; ++i) esperado += "t" + std::to_string(i) + "\r\n";
  EXPECT_EQ(m.Text(), esperado);
  TLinhas outra;
  outra.SetText(m.Text());
  EXPECT_EQ(outra.Text(), esperado);
}

// No usable temporary folder: every line stays in memory and nothing is lost.
TEST(Linhas, SemPastaTemporariaUtilTudoFicaNaMemoria) {
  kvtest::ScratchDir pasta("linhas");
  { std::ofstream(pasta / "arquivo") << "não é pasta"; }
  for (const fs::path& invalida : {pasta / "ausente", pasta / "arquivo"}) {
    SCOPED_TRACE(invalida.string());
    const TPastaTemporaria tmp(invalida);
    TLinhas m;
    for (int i = 0; i < kMuitas; ++i) m.Add(Linha(i));
    m.Set(2, "reescrita");
    EsperaLinhas(m, kMuitas, 2, "reescrita");
  }
}

// The file stops taking writes (here: the size limit for files): lines and
// rewrites that cannot go to it stay in memory.
TEST(Linhas, ArquivoQueNaoAceitaMaisEscritasNaoPerdeLinhas) {
  kvtest::ScratchDir pasta("linhas");
  const TPastaTemporaria tmp(pasta.path());
  rlimit anterior{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &anterior), 0);
  const auto sinal = ::signal(SIGXFSZ, SIG_IGN);
  rlimit pequeno = anterior;
  pequeno.rlim_cur = rlim_t{256} * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &pequeno), 0);
  TLinhas m;
  for (int i = 0; i < 2 * kMuitas; ++i) m.Add(i == 1500 ? "curta" : Linha(i));
  // Old lines rewritten longer than the room left.
  auto reescrita = [](int i) {
    return std::string(size_t{100} * 1024, static_cast<char>('a' + i));
  };
  for (int i = 3; i < 7; ++i) m.Set(i, reescrita(i));
  const auto abertos = ArquivosAbertosEm(pasta.path());
  ::setrlimit(RLIMIT_FSIZE, &anterior);
  ::signal(SIGXFSZ, sinal);

  // The file holds part of the lines only: the rest had to stay in memory.
  ASSERT_EQ(abertos.size(), 1u);
  EXPECT_GT(abertos[0].tamanho, 0);
  EXPECT_LE(abertos[0].tamanho, static_cast<off_t>(pequeno.rlim_cur));
  EXPECT_GT(m.Text().size(), 2 * pequeno.rlim_cur);

  ASSERT_EQ(m.Count(), 2 * kMuitas);
  for (int i = 0; i < 2 * kMuitas; ++i)
    ASSERT_EQ(m[i], i >= 3 && i < 7 ? reescrita(i) : i == 1500 ? "curta" : Linha(i)) << i;
}

// What the window asks to follow a memo without a copy of it.
TEST(Linhas, MarcasDeMudanca) {
  TLinhas m;
  m.Add("a");
  m.Add("b");
  m.Add("c");
  const uint64_t conteudo = m.Conteudo();
  const uint64_t ponto = m.Reescritas();
  m.Add("d");
  EXPECT_EQ(m.Conteudo(), conteudo);
  EXPECT_EQ(m.ReescritasApos(ponto), std::vector<int>{});
  m.Set(2, "C");
  m.Set(2, "C2");
  m.Set(0, "A");
  EXPECT_EQ(m.ReescritasApos(ponto), (std::vector<int>{0, 2}));
  EXPECT_EQ(m.ReescritasApos(m.Reescritas()), std::vector<int>{});

  // Too many lines rewritten since: no list, the caller shows all again.
  const uint64_t antes = m.Reescritas();
  for (int i = 0; i < 200; ++i) m.Set(i % 4, "x" + std::to_string(i));
  EXPECT_FALSE(m.ReescritasApos(antes).has_value());

  // Replaced wholesale: a new content mark, also for a copy assigned back.
  const TLinhas guardada = m;
  m.SetText("z");
  EXPECT_NE(m.Conteudo(), conteudo);
  const uint64_t depoisDoTexto = m.Conteudo();
  m = guardada;
  EXPECT_NE(m.Conteudo(), depoisDoTexto);
  EXPECT_NE(m.Conteudo(), guardada.Conteudo());
  EXPECT_EQ(m.Text(), guardada.Text());
  m.Clear();
  EXPECT_NE(m.Conteudo(), guardada.Conteudo());
}

// The text the lines were last set to, set again with nothing changed since, leaves them
// (and their content mark) as they are; after any change, or for another text, the lines
// are replaced by the text's. Also for a text whose old lines went to the file.
TEST(Linhas, OMesmoTextoDeNovoNaoRefazAsLinhas) {
  kvtest::ScratchDir pasta("linhas");
  const TPastaTemporaria tmp(pasta.path());
  std::string longo;
  for (int i = 0; i < kMuitas; ++i) longo += "r" + std::to_string(i) + "\n";
  for (const std::string& texto : {std::string("a\nb"), longo}) {
    const int linhas = texto == longo ? kMuitas : 2;
    TLinhas m;
    m.SetText(texto);
    const uint64_t conteudo = m.Conteudo();
    m.SetText(texto);
    EXPECT_EQ(m.Conteudo(), conteudo);
    EXPECT_EQ(m.Count(), linhas);

    m.Add("depois");
    m.SetText(texto);
    EXPECT_NE(m.Conteudo(), conteudo);
    EXPECT_EQ(m.Count(), linhas);
    EXPECT_EQ(m.Last(), texto == longo ? "r" + std::to_string(kMuitas - 1) : "b");

    m.Set(0, "mudada");
    m.SetText(texto);
    EXPECT_EQ(m[0], texto == longo ? "r0" : "a");

    const TLinhas copia = m;
    TLinhas outra = copia;
    outra.SetText(texto);
    EXPECT_NE(outra.Conteudo(), copia.Conteudo());
    EXPECT_EQ(outra.Text(), m.Text());

    m.SetText("outro");
    EXPECT_EQ(m.Count(), 1);
    m.Clear();
    m.SetText(texto);
    EXPECT_EQ(m.Count(), linhas);
  }
}

}  // namespace
