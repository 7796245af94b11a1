// The interface's lint, run from the repository root:
//   tools/lint/node_modules/.bin/eslint -c tools/lint/eslint.config.js core ui tests bench
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const FEATURES = ['account', 'interview', 'practice', 'resume'];

// The layers run one way: core <- features <- shell. core/ knows nothing of the interface, a
// feature knows core/ and itself, and only the shell (the app) puts the features together.
const layerZones = [
  { target: './core', from: './ui', message: 'core/ is shared by every screen and imports nothing from ui/.' },
  ...FEATURES.map((feature) => ({
    target: `./ui/${feature}`,
    from: './ui',
    except: [`./${feature}`],
    message: 'A feature imports core/ and itself only; what two screens share belongs in core/.',
  })),
];

export default tseslint.config(
  {
    ignores: ['**/dist/**', '**/build*/**', '**/node_modules/**', '**/generated/**'],
  },
  { linterOptions: { reportUnusedDisableDirectives: 'error' } },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  reactHooks.configs.flat.recommended,
  {
    files: ['**/*.{ts,tsx,js,mjs}'],
    plugins: { 'import-x': importX },
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      globals: {
        window: 'readonly',
        document: 'readonly',
        console: 'readonly',
        process: 'readonly',
      },
    },
    settings: {
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.tsx', '.js', '.mjs', '.json'] })],
      'import-x/extensions': ['.ts', '.tsx', '.js', '.mjs'],
    },
    rules: {
      'import-x/no-cycle': 'error',
      'import-x/no-duplicates': 'error',
      'import-x/no-restricted-paths': ['error', { basePath: repoRoot, zones: layerZones }],
      // TypeScript checks names; the core rule does not know the DOM or Node globals.
      'no-undef': 'off',
      // A leading underscore marks a name that is there on purpose and not read.
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrorsIgnorePattern: '^_' },
      ],
    },
  },
);
