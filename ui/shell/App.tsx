export function App() {
  return <main className="app-placeholder">Lumora</main>;
}
