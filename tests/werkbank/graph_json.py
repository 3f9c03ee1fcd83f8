"""A whole-number graph file as the Werkbank's page sends it: both views."""


def graph_of(path):
    with open(path) as f:
        numbers = f.read().split()
    V, E = int(numbers[0]), int(numbers[1])
    edges = [[int(numbers[2 + 3 * k]), int(numbers[3 + 3 * k]), int(numbers[4 + 3 * k])] for k in range(E)]
    return {"vertices": V, "undirected": edges, "directed": edges}
