// The arithmetic evaluator against muParser, measured in the same run on a dozen short texts typical of game
// parameters: parse + evaluate per call, the cached EvalArith on repeated texts, and the evaluation of an
// already compiled program. Prints the three ratios at the end. Then parameter expressions with OBJ(...) and VAL(...)
// references on a small scene, three ways: compiled once as a scene's events are (the references are loads), looked
// up by text, and with the references written out and parsed at every call; with their ratios.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "events/Access.h"
#include "expr/Parameter.h"
#include "expr/ExprInternal.h"
#include "expr/expression.h"
#include "scene/SceneIG.h"

namespace {

struct Text {
    const char* ours;
    const char* mu; // the same computation in muParser's syntax
};

const Text kTexts[] = {
    {"100", "100"},
    {"2*3+4", "2*3+4"},
    {"(12.5+3)*2", "(12.5+3)*2"},
    {"sin(0.5)*100+200", "sin(0.5)*100+200"},
    {"123.457*2-10", "123.457*2-10"},
    {"-3^2", "-3^2"},
    {"sqrt(16)+abs(-4)", "sqrt(16)+abs(-4)"},
    {"640/2-16", "640/2-16"},
    {"0.016667*250", "0.016667*250"},
    {"atan(1,2)*180/pi", "atan2(1,2)*180/_pi"},
    {"cos(1.2)*50+320", "cos(1.2)*50+320"},
    {"(480-32)/2", "(480-32)/2"},
};
constexpr int kCount = sizeof(kTexts) / sizeof(kTexts[0]);

void MuParser_ParseEval(benchmark::State& state) {
    mu::Parser parser;
    for (auto _ : state) {
        for (const Text& t : kTexts) {
            parser.SetExpr(t.mu);
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(MuParser_ParseEval);

void MuParser_Eval(benchmark::State& state) {
    std::vector<mu::Parser> parsers(kCount);
    for (int i = 0; i < kCount; ++i) {
        parsers[i].SetExpr(kTexts[i].mu);
        parsers[i].Eval(); // the first Eval parses
    }
    for (auto _ : state)
        for (const mu::Parser& p : parsers)
            benchmark::DoNotOptimize(p.Eval());
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(MuParser_Eval);

// The path of EvalArith on a text it has not seen: parse into postfix code and run it.
void Ludovant_ParseEval(benchmark::State& state) {
    expr_internal::Code code;
    for (auto _ : state) {
        for (const Text& t : kTexts) {
            expr_internal::ParseArith(t.ours, code);
            benchmark::DoNotOptimize(expr_internal::RunCode(code.data(), code.size()));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Ludovant_ParseEval);

// The full tree: construct an ROperation (parse, build, compile), Val once, destroy.
void Ludovant_ROperation(benchmark::State& state) {
    for (auto _ : state)
        for (const Text& t : kTexts)
            benchmark::DoNotOptimize(ROperation(t.ours).Val());
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Ludovant_ROperation);

// EvalArith on texts seen before, as every parameter of every object each frame.
void Ludovant_EvalArithCached(benchmark::State& state) {
    for (auto _ : state)
        for (const Text& t : kTexts)
            benchmark::DoNotOptimize(EvalArith(t.ours));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Ludovant_EvalArithCached);

// Val of compiled trees (constant operands folded at compile time, as muParser's bytecode does).
void Ludovant_Val(benchmark::State& state) {
    std::vector<std::unique_ptr<ROperation>> trees;
    for (const Text& t : kTexts)
        trees.emplace_back(new ROperation(t.ours));
    for (auto _ : state)
        for (const auto& tree : trees)
            benchmark::DoNotOptimize(tree->Val());
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Ludovant_Val);

// For reference: the unfolded postfix code, every routine run at each evaluation.
void Ludovant_RunUnfolded(benchmark::State& state) {
    std::vector<expr_internal::Code> codes(kCount);
    for (int i = 0; i < kCount; ++i)
        expr_internal::ParseArith(kTexts[i].ours, codes[i]);
    for (auto _ : state)
        for (const auto& code : codes)
            benchmark::DoNotOptimize(expr_internal::RunCode(code.data(), code.size()));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Ludovant_RunUnfolded);

// Parameter texts of the kinds the events of games hold, on a scene whose values are non-integers and negatives.
const char* const kParameters[] = {
    "OBJ(player[x])-40",     "VAL(px[])+40",  "OBJ(player[x])*2+VAL(score[])", "VAL(VueX[])+800",
    "VAL(frames[])+1",       "(VAL(vx[]))^2", "sin(OBJ(player[y])/100)*50",    "OBJ(enemy[x])-OBJ(player[x])",
    "VAL(TempsFrame[])*250", "OBJ(enemy[y])",
};
constexpr int kParameterCount = sizeof(kParameters) / sizeof(kParameters[0]);

SceneIG& ReferenceScene() {
    static SceneIG scene;
    if (scene.objects.empty()) {
        Object player, enemy;
        player.nom = "player";
        player.x = 123.456f;
        player.y = -47.25f;
        enemy.nom = "enemy";
        enemy.x = 400.5f;
        enemy.y = 12;
        scene.objects = {player, enemy};
        scene.variables.noms = {"px", "score", "frames", "vx"};
        scene.variables.valeurs = {-150.25f, 1200, 3600, -150};
        scene.data.vueX = 320;
        scene.data.tempsFrame = 1.0f / 60;
    }
    return scene;
}

void Ludovant_ParameterCompiled(benchmark::State& state) {
    SceneIG& scene = ReferenceScene();
    std::vector<std::shared_ptr<const CompiledExpression>> compiled;
    for (const char* text : kParameters)
        compiled.push_back(CompileParameter(text));
    for (auto _ : state)
        for (const auto& expression : compiled)
            benchmark::DoNotOptimize(EvalExp(*expression, &scene, nullptr));
    state.SetItemsProcessed(state.iterations() * kParameterCount);
}
BENCHMARK(Ludovant_ParameterCompiled);

// The parameter texts evaluated by text, one of the two ways.
void EvaluateTexts(benchmark::State& state, double (*eval)(const std::string&, SceneIG*, const std::vector<int>*)) {
    SceneIG& scene = ReferenceScene();
    const std::vector<std::string> texts(std::begin(kParameters), std::end(kParameters));
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(eval(text, &scene, nullptr));
    state.SetItemsProcessed(state.iterations() * kParameterCount);
}

void Ludovant_ParameterByText(benchmark::State& state) {
    EvaluateTexts(state, &EvalExp);
}
BENCHMARK(Ludovant_ParameterByText);

void Ludovant_ParameterWrittenOut(benchmark::State& state) {
    EvaluateTexts(state, &EvalExpSubstituted);
}
BENCHMARK(Ludovant_ParameterWrittenOut);

// Keeps each benchmark's CPU time per iteration (a dozen texts) for the ratios: the median of the repetitions,
// and CPU time, because the machine may be shared with other work while this runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations <= 0 || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            // A median is preferred to a single run's time.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && medians.count(name))
                continue;
            if (run.run_type == Run::RT_Aggregate)
                medians.insert(name);
            nanoseconds[name] = run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char** argv) {
    // Five repetitions by default, reported as their median, mean and spread.
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven = repetitionsGiven || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(aggregatesOnly);
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& ns = reporter.nanoseconds;
    auto has = [&](const char* name) { return ns.count(name) > 0; };
    std::printf("\nPer text, against muParser in this run:\n");
    if (has("MuParser_ParseEval") && has("Ludovant_ParseEval"))
        std::printf("  parse + evaluate:        %7.1fx faster (goal >= 10x)   [%.0f ns vs %.0f ns]\n",
                    ns["MuParser_ParseEval"] / ns["Ludovant_ParseEval"], ns["Ludovant_ParseEval"] / kCount,
                    ns["MuParser_ParseEval"] / kCount);
    if (has("MuParser_ParseEval") && has("Ludovant_ROperation"))
        std::printf("    (whole ROperation tree: %6.1fx faster)\n",
                    ns["MuParser_ParseEval"] / ns["Ludovant_ROperation"]);
    if (has("MuParser_ParseEval") && has("Ludovant_EvalArithCached"))
        std::printf("  cached EvalArith:        %7.1fx faster (goal >= 100x)  [%.1f ns vs %.0f ns]\n",
                    ns["MuParser_ParseEval"] / ns["Ludovant_EvalArithCached"], ns["Ludovant_EvalArithCached"] / kCount,
                    ns["MuParser_ParseEval"] / kCount);
    if (has("MuParser_Eval") && has("Ludovant_Val"))
        std::printf("  evaluate compiled:       %7.2fx muParser's time (goal <= 1.5x)  [%.2f ns vs %.2f ns]\n",
                    ns["Ludovant_Val"] / ns["MuParser_Eval"], ns["Ludovant_Val"] / kCount,
                    ns["MuParser_Eval"] / kCount);
    if (has("MuParser_Eval") && has("Ludovant_RunUnfolded"))
        std::printf("    (unfolded code:         %5.2fx muParser's time)\n",
                    ns["Ludovant_RunUnfolded"] / ns["MuParser_Eval"]);
    if (has("Ludovant_ParameterCompiled") && has("Ludovant_ParameterByText") && has("Ludovant_ParameterWrittenOut"))
        std::printf("\nParameter expressions with references, per text: compiled %.1f ns, by text %.1f ns, written out "
                    "%.1f ns (compiled / written out %.2f)\n",
                    ns["Ludovant_ParameterCompiled"] / kParameterCount,
                    ns["Ludovant_ParameterByText"] / kParameterCount,
                    ns["Ludovant_ParameterWrittenOut"] / kParameterCount,
                    ns["Ludovant_ParameterCompiled"] / ns["Ludovant_ParameterWrittenOut"]);
    return 0;
}
