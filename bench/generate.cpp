// Graph files for the benchmark, the same for a given seed on every machine.
//
//   generate random V E SEED   E edges between random vertices, weights 1 to 10^6
//   generate ties V E SEED     the same with weights 1 to 9, so that many paths tie
//   generate path N            0-1-2-...-(N-1), weight 1
//   generate grid W H SEED     a W x H grid, weights 1 to 10^6
//   generate weights V E SEED LOW HIGH   random edges, whole weights LOW to HIGH
//   generate unitgrid W H      a W x H grid, weight 1
//   generate fan V             0->1->...->V-2 (weight 1), 0->i (weight 10^6)
//                              and 0->V-1->2 (weight 1): vertex 2 has two
//                              closest parents, and the keyed queue is long

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

void randomGraph(long V, long E, unsigned seed, long minWeight, long maxWeight) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<long> vertex(0, V - 1);
    std::uniform_int_distribution<long> weight(minWeight, maxWeight);
    std::printf("%ld\n%ld\n", V, E);
    for (long i = 0; i < E; ++i) {
        const long v = vertex(random);
        const long w = vertex(random);
        std::printf("%ld %ld %ld\n", v, w, weight(random));
    }
}

void path(long n) {
    std::printf("%ld\n%ld\n", n, n - 1);
    for (long i = 0; i + 1 < n; ++i) std::printf("%ld %ld 1\n", i, i + 1);
}

void grid(long width, long height, unsigned seed, long maxWeight) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<long> weight(1, maxWeight);
    std::printf("%ld\n%ld\n", width * height, (width - 1) * height + width * (height - 1));
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            const long v = y * width + x;
            if (x + 1 < width) std::printf("%ld %ld %ld\n", v, v + 1, weight(random));
            if (y + 1 < height) std::printf("%ld %ld %ld\n", v, v + width, weight(random));
        }
    }
}

void fan(long V) {
    std::printf("%ld\n%ld\n", V, (V - 2) + (V - 3) + 2);
    for (long i = 0; i + 2 < V; ++i) std::printf("%ld %ld 1\n", i, i + 1);
    for (long i = 2; i + 1 < V; ++i) std::printf("0 %ld 1000000\n", i);
    std::printf("0 %ld 1\n%ld 2 1\n", V - 1, V - 1);
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string kind = argc > 1 ? argv[1] : "";
    const auto number = [&](int i) { return i < argc ? std::atol(argv[i]) : 0L; };
    if (kind == "random" && argc == 5) {
        randomGraph(number(2), number(3), static_cast<unsigned>(number(4)), 1, 1000000);
    } else if (kind == "ties" && argc == 5) {
        randomGraph(number(2), number(3), static_cast<unsigned>(number(4)), 1, 9);
    } else if (kind == "weights" && argc == 7) {
        randomGraph(number(2), number(3), static_cast<unsigned>(number(4)), number(5), number(6));
    } else if (kind == "unitgrid" && argc == 4) {
        grid(number(2), number(3), 0, 1);
    } else if (kind == "fan" && argc == 3) {
        fan(number(2));
    } else if (kind == "path" && argc == 3) {
        path(number(2));
    } else if (kind == "grid" && argc == 5) {
        grid(number(2), number(3), static_cast<unsigned>(number(4)), 1000000);
    } else {
        std::fprintf(stderr,
                     "usage: generate random|ties V E SEED | path N | grid W H SEED | weights V E SEED LOW HIGH |"
                     " unitgrid W H | fan V\n");
        return 2;
    }
    return 0;
}
